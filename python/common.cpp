// What every binding file uses: arrays over the core's storage, the checks of arguments,
// paths, and the HTML of the results' notebook display.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "files/number_text.h"

namespace lumo::python {

namespace {

py::array without_writing(py::array a) {
    py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return a;
}

}  // namespace

py::array_t<float> float_array(const std::vector<float>& values, py::handle owner) {
    if (!owner) return py::array_t<float>(static_cast<py::ssize_t>(values.size()), values.data());
    return py::array_t<float>(static_cast<py::ssize_t>(values.size()), values.data(), owner);
}

py::array_t<double> double_array(const std::vector<double>& values, py::handle owner) {
    if (!owner) return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data(), owner);
}

py::array readonly_view(const std::vector<double>& values, py::handle owner) {
    return without_writing(double_array(values, owner));
}

py::array readonly_view(const std::vector<double>& values, std::size_t rows, std::size_t columns,
                        py::handle owner) {
    const std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(rows),
                                            static_cast<py::ssize_t>(columns)};
    return without_writing(py::array_t<double>(shape, values.data(), owner));
}

py::array readonly_view(const std::vector<float>& values, py::handle owner) {
    return without_writing(float_array(values, owner));
}

std::vector<double> doubles_of(const py::array_t<double, py::array::forcecast>& a,
                               const char* what) {
    if (a.ndim() != 1) throw py::value_error(std::string(what) + " must be one-dimensional");
    const auto v = a.unchecked<1>();
    std::vector<double> out(static_cast<std::size_t>(v.shape(0)));
    for (py::ssize_t i = 0; i < v.shape(0); ++i) out[static_cast<std::size_t>(i)] = v(i);
    return out;
}

void check_point_value(double v, std::size_t point) {
    if (std::isnan(v)) refuse("valor no numérico (NaN) en el punto " + bare_text(point));
    if (std::isinf(v)) refuse("valor infinito en el punto " + bare_text(point));
}

double finite_arg(double v, const char* name) {
    if (!std::isfinite(v))
        throw py::value_error(std::string(name) + " must be a finite number, not " +
                              py::repr(py::float_(v)).cast<std::string>());
    return v;
}

std::string path_arg(const py::handle& path) {
    // os.fsencode takes str, bytes and any os.PathLike, and gives the bytes the file system
    // takes (a name that is not UTF-8 comes back as it was).
    const py::object bytes = py::module_::import("os").attr("fsencode")(path);
    return bytes.cast<std::string>();
}

std::string html_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string html_table(const std::string& title,
                       const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string h =
        "<table><caption style=\"text-align:left\"><b>" + html_escape(title) + "</b></caption>";
    for (const auto& [name, value] : rows)
        h += "<tr><th style=\"text-align:left\">" + html_escape(name) +
             "</th><td style=\"text-align:left\">" + html_escape(value) + "</td></tr>";
    return h + "</table>";
}

std::string py_number(double v) { return py::repr(py::float_(v)).cast<std::string>(); }

}  // namespace lumo::python
