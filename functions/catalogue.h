// The function catalogue the editor shows: the evaluator's arithmetic functions and named
// constants, the library functions and # tokens, the special item references, the textures and
// the special functions. Each list begins with its heading in square brackets; entries made of
// "=" are group separators. Static data: nothing here is computed.
#ifndef VANTRIX_FUNCTIONS_CATALOGUE_H
#define VANTRIX_FUNCTIONS_CATALOGUE_H

#include <span>
#include <string>
#include <string_view>

namespace vantrix {

struct CatalogueList {
    std::span<const char *const> entries;
    std::span<const char *const> descriptions;  // entry i described by description i; empty when the list has none
};

struct FunctionCatalogue {
    CatalogueList arithmetic;       // the evaluator's functions
    CatalogueList constants;        // the evaluator's named constants (names only)
    CatalogueList library;          // library functions and # tokens
    CatalogueList itemReferences;   // special item references
    CatalogueList textures;         // two samples; the editor shows the scene's textures instead
    CatalogueList specialFunctions;
};

const FunctionCatalogue &functionCatalogue() noexcept;

// True for a group separator (an entry of "=" only).
bool isCatalogueSeparator(std::string_view entry) noexcept;

// The equation with the entry put in place of its first "@", or appended when it has none.
std::string insertCatalogueEntry(std::string_view equation, std::string_view entry);

}  // namespace vantrix

#endif
