// The keyword lines of items and of the scene header that the model holds, one row each:
// how a line's values are read into the model and written back from it.
#pragma once

#include "lwsim/model/scene.h"

#include <string>
#include <string_view>

namespace lwsim::lws {

struct RowContext {
    int version = 5;  // files before version 3 store colours as 0..255
};

constexpr unsigned kindBit(ItemKind k) { return 1u << unsigned(k); }
inline constexpr unsigned kAllKinds = 0xF;

struct ItemRow {
    const char *keyword;
    unsigned kinds;    // kindBit() of the kinds that have it
    bool current;      // written for new items; false for keywords of older files only
    bool (*parse)(Item &item, std::string_view values, const RowContext &ctx);
    void (*format)(std::string &out, const Item &item, const RowContext &ctx);
    bool (*differs)(const Item &item);  // from a new item; null: never added when missing
};

struct SceneRow {
    const char *keyword;
    bool (*parse)(SceneSettings &s, std::string_view values);
    void (*format)(std::string &out, const SceneSettings &s);
};

// Row index for a keyword and item kind, -1 when the keyword is not one of the kind's.
int findItemRow(std::string_view keyword, ItemKind kind);
const ItemRow &itemRow(int index);
int itemRowCount();
int findSceneRow(std::string_view keyword);
const SceneRow &sceneRow(int index);
int sceneRowCount();

}  // namespace lwsim::lws
