/*
 * Finds scene items from command line texts and writes IDs in a form it can read back. Each text
 * is tried as a hexadecimal ID and as a name, and a set of items already taken keeps duplicates
 * out.
 */
#include "lwsim/cli/item_selection.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <set>

namespace lwsim::cli {

namespace {

bool sameIgnoringCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    // The casts are needed: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "10000002" or "0x10000002": the item of that ID, or null.
Item *byId(const Scene &scene, std::string text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
    // Eight hex digits fill the 32 bits of an ID.
    if (text.empty() || text.size() > 8) return nullptr;
    uint32_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
    // The whole text must be digits, or the name "Cafe 2" would be read as the ID cafe.
    if (ec != std::errc{} || end != text.data() + text.size() || id == 0) return nullptr;
    return scene.item(toItemId(id));
}

}  // namespace

std::string itemIdText(const Item &item) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", fromItemId(item.id()));
    return buf;
}

bool selectItems(const Scene &scene, const std::vector<std::string> &texts, std::vector<Item *> &out,
                 std::string &why) {
    const std::vector<Item *> all = scene.allItems();
    std::set<const Item *> chosen;
    out.clear();
    auto choose = [&](Item *item) {
        if (chosen.insert(item).second) out.push_back(item);
    };
    for (const std::string &text : texts) {
        bool any = false;
        // A match by ID does not end the search: an item named "10000002" is chosen along with the
        // item of that ID.
        if (Item *item = byId(scene, text)) {
            choose(item);
            any = true;
        }
        for (Item *item : all)
            if (sameIgnoringCase(item->name(), text)) {
                choose(item);
                any = true;
            }
        if (!any) {
            why = "no item named \"" + text + "\" and no item of that ID";
            return false;
        }
    }
    return true;
}

}  // namespace lwsim::cli
