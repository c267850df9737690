// The catalogue agrees with what the engine and the evaluator accept, both ways: every listed
// function, constant and item reference is known, and every function the compiler binds is
// listed (or named below as one the catalogue leaves out). Lists and descriptions pair up.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "equation/vocabulary.h"
#include "functions/catalogue.h"
#include "functions/families.h"
#include "item_fixture.h"

namespace vantrix::test {
namespace {

// "NAME(" of an entry "NAME(args)", or empty for tokens, separators and headings.
std::string callName(std::string_view entry) {
    const std::size_t open = entry.find('(');
    if (open == std::string_view::npos || entry.front() == '[') return {};
    return std::string(entry.substr(0, open + 1));
}

std::set<std::string> parserNames() {
    std::set<std::string> names;
    for (const ParserRow *row = libraryParserRows(); row->name; ++row) names.insert(row->name);
    return names;
}

std::vector<std::string> listedCalls() {
    std::vector<std::string> out;
    const FunctionCatalogue &c = functionCatalogue();
    for (const CatalogueList *list : {&c.library, &c.specialFunctions})
        for (const char *e : list->entries)
            if (std::string n = callName(e); !n.empty()) out.push_back(n);
    return out;
}

// Functions of the library that no family builds yet; each leaves this list when it is built.
// Every family of the catalogue is built now.
const std::set<std::string> kNotBuiltYet = {};

// Functions the compiler binds that the catalogue does not list: CHAN, the local path
// followers, the time of a path distance, the displacement family (written with its operation
// sign) and CRUISE (accepted and without effect).
const std::set<std::string> kBoundButNotListed = {
    "CHAN(", "MORPH(", "TMINPATH(", "CRUISE(",
    "XLMINPATH(", "YLMINPATH(", "ZLMINPATH(",
};

bool bound(const std::set<std::string> &names, const std::string &name) { return names.count(name) != 0; }

TEST(Catalogue, EveryListedFunctionIsBoundOrNamedAsNotBuiltYet) {
    const std::set<std::string> names = parserNames();
    for (const std::string &call : listedCalls()) {
        if (kNotBuiltYet.count(call)) {
            EXPECT_FALSE(bound(names, call)) << call << " is bound now: take it off the not-built list";
            continue;
        }
        EXPECT_TRUE(bound(names, call)) << call << " is listed but no family binds it";
    }
}

TEST(Catalogue, EveryBoundFunctionIsListedOrNamedAsLeftOut) {
    const std::vector<std::string> listed = listedCalls();
    for (const std::string &name : parserNames()) {
        const bool isListed = std::find(listed.begin(), listed.end(), name) != listed.end();
        if (kBoundButNotListed.count(name)) {
            EXPECT_FALSE(isListed) << name << " is listed now: take it off the left-out list";
            continue;
        }
        // Variants of a listed family that the catalogue shows once (the world and scale forms).
        const bool variant = name.find("W(") != std::string::npos || name.find("S(") != std::string::npos;
        EXPECT_TRUE(isListed || variant) << name << " is bound but the catalogue does not list it";
    }
}

TEST(Catalogue, ArithmeticAndConstantsAreTheEvaluatorsBothWays) {
    const FunctionCatalogue &c = functionCatalogue();
    std::set<std::string> listedFunctions, listedConstants;
    for (const char *e : c.arithmetic.entries)
        if (std::string n = callName(e); !n.empty()) {
            n.pop_back();
            listedFunctions.insert(n);
            EXPECT_NE(equation::detail::findFunction(n), nullptr) << n << " is listed but the evaluator lacks it";
        }
    for (const char *e : c.constants.entries) {
        const std::string_view name(e);
        if (name.front() == '[' || isCatalogueSeparator(name)) continue;
        listedConstants.insert(std::string(name));
        EXPECT_NE(equation::detail::findConstant(name), nullptr) << name << " is listed but the evaluator lacks it";
    }
    for (const equation::detail::Function &f : equation::detail::functionTable())
        EXPECT_TRUE(listedFunctions.count(std::string(f.name))) << f.name << " is the evaluator's but not listed";
    for (const equation::detail::Constant &k : equation::detail::constantTable()) {
        if (!k.name.starts_with("_")) continue;  // inf and nan are words of the grammar, not listed
        // The catalogue runs these two together as one entry, "_eps0_erg_per_joule".
        if (k.name == "_eps0" || k.name == "_erg_per_joule") continue;
        EXPECT_TRUE(listedConstants.count(std::string(k.name))) << k.name << " is the evaluator's but not listed";
    }
}

TEST(Catalogue, ListsBeginWithTheirHeadingAndDescriptionsPairWithEntries) {
    const FunctionCatalogue &c = functionCatalogue();
    const struct {
        const CatalogueList *list;
        std::size_t size;
        bool described;
        const char *heading;
    } lists[] = {
        {&c.arithmetic, 37, true, "[Functions]"},          {&c.constants, 66, false, nullptr},
        {&c.library, 157, true, "[Vantrix Functions]"},     {&c.itemReferences, 11, true, "[Special Vantrix Objects]"},
        {&c.textures, 3, false, " [Textures] "},           {&c.specialFunctions, 6, true, "[Special Functions]"},
    };
    for (const auto &l : lists) {
        EXPECT_EQ(l.list->entries.size(), l.size);
        EXPECT_EQ(l.list->descriptions.size(), l.described ? l.size : 0u);
        if (l.heading) {
            EXPECT_STREQ(l.list->entries[0], l.heading);
        }
        if (l.described) {
            EXPECT_STREQ(l.list->descriptions[0], "");
            for (std::size_t i = 0; i < l.list->entries.size(); ++i)
                EXPECT_EQ(isCatalogueSeparator(l.list->entries[i]), isCatalogueSeparator(l.list->descriptions[i]))
                    << l.list->entries[i];
        }
    }
    EXPECT_STREQ(c.library.entries[1], "X(obj,t)");
    EXPECT_STREQ(c.library.descriptions[1], "Get the X value of 'obj' at time 't'");
}

TEST(Catalogue, AnEntryGoesInPlaceOfTheFirstAtOrAtTheEnd) {
    const struct {
        const char *equation, *entry, *expected;
    } cases[] = {
        {"1+@*2", "X(obj,t)", "1+X(obj,t)*2"},
        {"1+2", "X(obj,t)", "1+2X(obj,t)"},
        {"", "SELF", "SELF"},
        {"@+@", "t", "t+@"},
    };
    for (const auto &k : cases) EXPECT_EQ(insertCatalogueEntry(k.equation, k.entry), k.expected);
}

// Every special item reference of the catalogue names an item in a small hierarchy.
class CatalogueReferences : public ItemFunctionTest {};

TEST_F(CatalogueReferences, EveryItemReferenceResolves) {
    lwsim::Item *root = vx.scene().addNull("RootB");
    lwsim::Item *left = vx.scene().addNull("Hand");
    lwsim::Item *self = vx.scene().addNull("Arm");
    lwsim::Item *right = vx.scene().addNull("Leg");
    vx.scene().addCamera("Camera");
    for (lwsim::Item *child : {left, self, right}) vx.scene().setParent(child, root);
    const std::vector<std::pair<std::string, std::string>> concrete = {
        {"VTX(item_name)", "VTX(Hand)"}, {"LIKEME(parent_name)", "LIKEME(RootB)"}};
    for (const char *e : functionCatalogue().itemReferences.entries) {
        std::string ref(e);
        if (ref.front() == '[') continue;
        for (const auto &[generic, real] : concrete)
            if (ref == generic) ref = real;
        lwsim::Item *reader = vx.scene().addNull("Reader " + ref);
        vx.scene().setParent(reader, self);
        moduleState().reportErrors = 1;
        vx.host().log().clear();
        attach(*self, {"X=X(" + ref + ",t)"});
        vx.motionAt(*self, 0);
        EXPECT_TRUE(errors().empty()) << ref << ": " << errors().front();
        self->motionHandlers().clear();
    }
}

}  // namespace
}  // namespace vantrix::test
