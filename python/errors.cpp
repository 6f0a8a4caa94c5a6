// The exceptions of the module: lumo.RunError and its kinds, raised from the core's run-time
// errors, each also of the Python class a script expects (OSError, ValueError, RuntimeError).
#include <Python.h>

#include <cerrno>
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
struct NotConverged {
    std::string text;
};

// The classes live as long as the interpreter.
PyObject* run_error_type = nullptr;       // lumo.RunError(Exception)
PyObject* file_error_type = nullptr;      // lumo.FileError(RunError, OSError)
PyObject* missing_file_type = nullptr;    // lumo.MissingFileError(FileError, FileNotFoundError)
PyObject* argument_error_type = nullptr;  // lumo.ArgumentError(RunError, ValueError)
PyObject* convergence_type = nullptr;     // lumo.ConvergenceError(RunError, RuntimeError)

py::object raise_object(PyObject* type, int number, const std::string& message,
                        const std::string& shown) {
    py::object error = py::reinterpret_borrow<py::object>(type)(shown);
    error.attr("number") = number;
    error.attr("message") = message;
    error.attr("file") = py::none();
    error.attr("line") = py::none();
    return error;
}

// The errno of a file error the window numbers, where there is one: the file system's
// failures; a file whose content is not a spectrum (62, 13, 9 ...) has none.
int errno_of(int number) {
    switch (number) {
        case 53:
        case 76:
            return ENOENT;
        case 70:
        case 75:
            return EACCES;
        case 61:
            return ENOSPC;
        case 64:
            return ENAMETOOLONG;
        case 52:
            return EINVAL;
        case 57:
        case 71:
            return EIO;
        default:
            return 0;
    }
}

// "Fichero: <name>, línea <n>", as the window's report of a file being read says it.
std::string where(const std::string& path, int line) {
    const auto slash = path.find_last_of('/');
    std::string w = "Fichero: " + (slash == std::string::npos ? path : path.substr(slash + 1));
    if (line > 0) w += ", línea " + bare_text(line);
    return w;
}

void raise_file_failure(const FileFailure& f) {
    const std::string message = file_error_message(f.error, main_window_error_table());
    const int err = errno_of(f.error.number);
    PyObject* type = err == ENOENT ? missing_file_type : file_error_type;
    py::object error =
        raise_object(type, f.error.number, message, message + "\n" + where(f.path, f.line));
    const py::object name = py::module_::import("os").attr("fsdecode")(py::bytes(f.path));
    error.attr("file") = name;
    error.attr("line") = f.line > 0 ? py::object(py::int_(f.line)) : py::none();
    error.attr("filename") = name;
    error.attr("strerror") = message;
    if (err != 0) error.attr("errno") = err;
    PyErr_SetObject(type, error.ptr());
}

void translate(std::exception_ptr p) {
    try {
        if (p) std::rethrow_exception(p);
    } catch (const FileFailure& f) {
        raise_file_failure(f);
    } catch (const Refusal& r) {
        const py::object e = raise_object(argument_error_type, kRefusalNumber, r.text, r.text);
        PyErr_SetObject(argument_error_type, e.ptr());
    } catch (const NotConverged& r) {
        const py::object e = raise_object(convergence_type, kRefusalNumber, r.text, r.text);
        PyErr_SetObject(convergence_type, e.ptr());
    } catch (const RunError& e) {
        // A run-time error of a calculation on the values the script gave.
        const std::string message = file_error_message(e, main_window_error_table());
        const py::object error = raise_object(argument_error_type, e.number, message, message);
        PyErr_SetObject(argument_error_type, error.ptr());
    } catch (const py::cast_error& e) {
        // A value of the wrong type inside a container (a text that is not a str ...).
        PyErr_SetString(PyExc_TypeError, e.what());
    }
}

PyObject* new_class(const char* name, const char* doc, PyObject* bases, PyObject* dict = nullptr) {
    PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases, dict);
    if (!type) throw py::error_already_set();
    return type;
}

}  // namespace

void refuse(const std::string& text) { throw Refusal{text}; }
void not_converged(const std::string& text) { throw NotConverged{text}; }

void bind_errors(py::module_& m) {
    run_error_type = new_class(
        "lumo.RunError",
        "A run-time error of Lumo: .number (the error number the window reports, such as 6 "
        "overflow, 9 subscript out of range, 11 division by zero, 53 file not found, or 5 for "
        "what the window refuses) and .message (the window's text). Raised as one of its "
        "kinds: FileError, ArgumentError, ConvergenceError.",
        PyExc_Exception);
    // A file error shows the window's text, not OSError's "[Errno 2] ...".
    py::dict file_dict;
    file_dict["__str__"] = py::reinterpret_borrow<py::object>(PyExc_BaseException).attr("__str__");
    file_error_type = new_class(
        "lumo.FileError",
        "A file that could not be read or written: a RunError (.number and .message as the "
        "window's report of file errors gives them, .file the path, .line where reading "
        "stopped or None) and an OSError (.errno where the file system failed, None for a "
        "file whose content is not what Lumo writes; .strerror, .filename).",
        py::make_tuple(py::handle(run_error_type), py::handle(PyExc_OSError)).ptr(),
        file_dict.ptr());
    missing_file_type = new_class(
        "lumo.MissingFileError",
        "A FileError for a file or folder that does not exist: also a FileNotFoundError.",
        py::make_tuple(py::handle(file_error_type), py::handle(PyExc_FileNotFoundError)).ptr());
    argument_error_type = new_class(
        "lumo.ArgumentError",
        "A value the window refuses (.number 5, .message the window's text) or a run-time "
        "error of the calculation on the values given (6 overflow, 11 division by zero ...): "
        "a RunError and a ValueError.",
        py::make_tuple(py::handle(run_error_type), py::handle(PyExc_ValueError)).ptr());
    convergence_type = new_class(
        "lumo.ConvergenceError",
        "A least-squares fit that did not converge (.message the window's text): a RunError "
        "and a RuntimeError.",
        py::make_tuple(py::handle(run_error_type), py::handle(PyExc_RuntimeError)).ptr());
    m.attr("RunError") = py::reinterpret_borrow<py::object>(run_error_type);
    m.attr("FileError") = py::reinterpret_borrow<py::object>(file_error_type);
    m.attr("MissingFileError") = py::reinterpret_borrow<py::object>(missing_file_type);
    m.attr("ArgumentError") = py::reinterpret_borrow<py::object>(argument_error_type);
    m.attr("ConvergenceError") = py::reinterpret_borrow<py::object>(convergence_type);
    py::register_local_exception_translator(&translate);
}

}  // namespace lumo::python
