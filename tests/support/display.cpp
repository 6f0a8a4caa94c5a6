/*
 * Filters a surface's display list by item kind, so tests can inspect its dots, lines or texts
 * separately. Each reader keeps the order in which the items were drawn.
 */
#include "support/display.h"

#include <variant>

namespace lumo::test {

namespace {
// Keeps copies of only the items whose variant holds T and skips all others.
template <class T>
std::vector<T> collect(const Surface& s) {
    std::vector<T> out;
    for (const auto& item : s.items())
        if (const T* t = std::get_if<T>(&item)) out.push_back(*t);
    return out;
}
}  // namespace

std::vector<DotItem> dots(const Surface& s) { return collect<DotItem>(s); }
std::vector<LineItem> lines(const Surface& s) { return collect<LineItem>(s); }
std::vector<TextItem> texts(const Surface& s) { return collect<TextItem>(s); }

// Gives only the strings of the texts, in drawing order.
std::vector<std::string> text_strings(const Surface& s) {
    std::vector<std::string> out;
    for (const auto& t : texts(s)) out.push_back(t.text);
    return out;
}

}  // namespace lumo::test
