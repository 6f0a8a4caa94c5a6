// The last step of the module: its version, and a text signature for every function and
// method, so that inspect.signature, help() and the notebooks' completion read their
// parameters.
//
// pybind11 writes each function's docstring as "name(a: T, b: T = default) -> R\n\n...".
// CPython reads the parameters of a built-in function from a docstring that begins
// "name(a, b=default)\n--\n\n" (no annotations, defaults that are literals). Each docstring is
// given that line in front of what pybind11 wrote, which stays as the documentation; a
// signature it cannot put so (an overloaded function, a default that is no literal) is left
// as it was.
#include <Python.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "binding.h"

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.0"
#endif

namespace lumo::python {

namespace {

// The parameters between the parentheses that open at `open`, split at the commas outside
// brackets and quotes; nothing when they do not close on the first line.
std::optional<std::vector<std::string>> parameters(const std::string& line, std::size_t open) {
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            current += c;
            if (c == '\\' && i + 1 < line.size()) {
                current += line[++i];
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) {
                if (!current.empty() || !out.empty()) out.push_back(current);
                return out;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    return std::nullopt;
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A default CPython's signature parser takes: None, True, False, a number, a quoted text.
bool literal(const std::string& v) {
    if (v == "None" || v == "True" || v == "False") return true;
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
        return true;
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    return !v.empty() && end == v.c_str() + v.size();
}

// "name(a, b=1)" for pybind11's first line "name(a: T, b: T = 1) -> R", or nothing.
std::optional<std::string> text_signature(const char* name, const std::string& doc) {
    const std::string head = std::string(name) + "(";
    if (doc.compare(0, head.size(), head) != 0) return std::nullopt;
    const std::string line = doc.substr(0, doc.find('\n'));
    const auto params = parameters(line, head.size() - 1);
    if (!params) return std::nullopt;
    std::string sig;
    bool first = true;
    for (const std::string& raw : *params) {
        const std::string p = trim(raw);
        std::string out;
        if (p == "*" || p == "/") {
            out = p;
        } else {
            const auto colon = p.find(':');
            const auto equals = p.find(" = ");
            out = trim(p.substr(0, std::min(colon, equals)));
            if (out.empty()) return std::nullopt;
            if (equals != std::string::npos) {
                const std::string value = trim(p.substr(equals + 3));
                if (!literal(value)) return std::nullopt;
                out += "=" + value;
            }
        }
        sig += (first ? "" : ", ") + out;
        first = false;
    }
    return std::string(name) + "(" + sig + ")";
}

void give_signature(PyObject* function) {
    if (!function || !PyCFunction_Check(function)) return;
    PyMethodDef* def = reinterpret_cast<PyCFunctionObject*>(function)->m_ml;
    if (!def || !def->ml_doc || !def->ml_name) return;
    const std::string doc = def->ml_doc;
    if (doc.find("\n--\n\n") != std::string::npos) return;  // done already
    const auto sig = text_signature(def->ml_name, doc);
    if (!sig) return;
    const std::string text = *sig + "\n--\n\n" + doc;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    // pybind11 frees the docstring with free() when the function goes.
    std::free(const_cast<char*>(def->ml_doc));
    def->ml_doc = copy;
}

// The functions of a module's dict or of a class's (a mappingproxy, read through a copy).
void give_signatures(const py::handle& namespace_dict) {
    const py::dict names(py::reinterpret_borrow<py::object>(namespace_dict));
    for (const auto& item : names) {
        PyObject* o = item.second.ptr();
        if (PyCFunction_Check(o)) {
            give_signature(o);
        } else if (PyInstanceMethod_Check(o)) {
            give_signature(PyInstanceMethod_GET_FUNCTION(o));
        } else if (py::isinstance<py::staticmethod>(item.second)) {
            give_signature(item.second.attr("__func__").ptr());
        }
    }
}

}  // namespace

void finish_module(py::module_& m) {
    m.attr("__version__") = LUMO_VERSION;
    give_signatures(m.attr("__dict__"));
    for (const auto& item : py::reinterpret_borrow<py::dict>(m.attr("__dict__"))) {
        if (PyType_Check(item.second.ptr()) &&
            !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(item.second.ptr()),
                              reinterpret_cast<PyTypeObject*>(PyExc_BaseException)))
            give_signatures(item.second.attr("__dict__"));
        if (PyModule_Check(item.second.ptr())) give_signatures(item.second.attr("__dict__"));
    }
}

}  // namespace lumo::python
