// Prompter: every modal interaction with the user. Message boxes, the file
// dialogs, and showing a form modally (the caller waits until it closes) or
// beside the main window. The Qt prompter shows real dialogs; the scripted
// prompter of the tests plays a queue of expected interactions.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace lumo {

class Form;

// YesNoDefaultNo: Sí and No with No the default answer (Return), for a question whose Sí
// would lose something.
enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class Answer { Ok, Cancel, Yes, No };

struct FileRequest {
    bool save = false;  // save dialog (else open dialog)
    std::string title;
    std::string filter;             // "Description|pattern|Description|pattern"
    int filter_index = 1;           // 1-based entry shown first
    bool overwrite_prompt = false;  // save dialog asks before replacing a file
    std::string file_name;          // proposed name
};

// The program's two file dialogs: the open dialog "Seleccionar el fichero de datos" and the
// save dialog "Seleccionar directorio y escribir el nombre del fichero", which asks before
// replacing a file. `filter` offers all files and those of the kind, such as
// "Todos los ficheros(*.*)|*.*|Ficheros de datos(*.ASC)|*.ASC"; its second entry is shown
// first. `last_name` is proposed.
inline constexpr const char* kOpenDialogTitle = "Seleccionar el fichero de datos";
inline constexpr const char* kSaveDialogTitle =
    "Seleccionar directorio y escribir el nombre del fichero";
inline FileRequest file_request(bool save, std::string filter, std::string last_name = {}) {
    FileRequest r;
    r.save = save;
    r.title = save ? kSaveDialogTitle : kOpenDialogTitle;
    r.filter = std::move(filter);
    r.filter_index = 2;
    r.overwrite_prompt = save;
    r.file_name = std::move(last_name);
    return r;
}

class Prompter {
  public:
    virtual ~Prompter() = default;

    virtual Answer message(const std::string& title, const std::string& text,
                           Buttons buttons = Buttons::Ok) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> choose_file(const FileRequest& request) = 0;

    // Loads the form and shows it modally; returns when it has closed.
    void show_modal(Form& form);
    // Loads the form and shows it beside the main window; returns at once.
    void show(Form& form);

  protected:
    virtual void run_modal(Form& form) = 0;
    virtual void run_modeless(Form& form) = 0;
};

}  // namespace lumo
