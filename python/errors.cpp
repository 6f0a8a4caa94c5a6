// lumo.RunError and lumo.FileError, raised from the core's run-time errors.
#include <Python.h>

#include <exception>
#include <string>

#include "binding.h"
#include "files/file_errors.h"
#include "files/number_text.h"

namespace lumo::python {

namespace {

// A refusal travels as its own type, so that its text is not taken for a description.
struct Refusal {
    std::string text;
};

PyObject* run_error_type = nullptr;   // lumo.RunError; lives as long as the interpreter
PyObject* file_error_type = nullptr;  // lumo.FileError, a lumo.RunError

void raise(PyObject* type, int number, const std::string& message, const std::string& shown,
           py::object file, py::object line) {
    py::object error = py::reinterpret_borrow<py::object>(type)(shown);
    error.attr("number") = number;
    error.attr("message") = message;
    error.attr("file") = std::move(file);
    error.attr("line") = std::move(line);
    PyErr_SetObject(type, error.ptr());
}

// "Fichero: <name>, línea <n>", as the window's report of a file being read says it.
std::string where(const std::string& path, int line) {
    const auto slash = path.find_last_of('/');
    std::string w = "Fichero: " + (slash == std::string::npos ? path : path.substr(slash + 1));
    if (line > 0) w += ", línea " + bare_text(line);
    return w;
}

void translate(std::exception_ptr p) {
    try {
        if (p) std::rethrow_exception(p);
    } catch (const FileFailure& f) {
        const std::string message = file_error_message(f.error, main_window_error_table());
        raise(file_error_type, f.error.number, message, message + "\n" + where(f.path, f.line),
              py::str(f.path), f.line > 0 ? py::object(py::int_(f.line)) : py::none());
    } catch (const Refusal& r) {
        raise(run_error_type, kRefusalNumber, r.text, r.text, py::none(), py::none());
    } catch (const RunError& e) {
        const std::string message = file_error_message(e, main_window_error_table());
        raise(run_error_type, e.number, message, message, py::none(), py::none());
    }
}

}  // namespace

void refuse(const std::string& text) { throw Refusal{text}; }

void bind_errors(py::module_& m) {
    run_error_type = PyErr_NewExceptionWithDoc(
        "lumo.RunError",
        "A run-time error of Lumo: .number (the error number the window reports, such as 6 "
        "overflow, 9 subscript out of range, 11 division by zero, or 5 for an analysis the "
        "window refuses) and .message (the window's text).",
        PyExc_Exception, nullptr);
    if (!run_error_type) throw py::error_already_set();
    file_error_type = PyErr_NewExceptionWithDoc(
        "lumo.FileError",
        "A file that could not be read or written: .number and .message as the window's "
        "report of file errors gives them, .file (the path) and .line (where reading stopped; "
        "None when the file could not be opened, or for a write).",
        run_error_type, nullptr);
    if (!file_error_type) throw py::error_already_set();
    m.attr("RunError") = py::reinterpret_borrow<py::object>(run_error_type);
    m.attr("FileError") = py::reinterpret_borrow<py::object>(file_error_type);
    py::register_exception_translator(&translate);
}

}  // namespace lumo::python
