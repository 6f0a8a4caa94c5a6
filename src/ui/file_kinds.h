// The kinds of file the program's save dialogs write, so that no save takes the place of a
// file of another kind without the user's word.
//
// Each save dialog proposes a name of its own kind, made from the spectrum's own file (the one
// last saved or loaded by the main window's Salvar and Cargar): capa1.ASC gives capa1.ABS for
// the α table, capa1_picos.ASC for the peak parameters, capa1_maximos.ASC, capa1_seguidos.ASC,
// capa1_X.ASC for register X and capa1.PRE for the pressure table. Before a file is written
// over, its content is looked at: when it holds another kind (a measured spectrum under the α
// table's name), an "AVISO" names the kind and asks, with No as the default answer.
#pragma once

#include <optional>
#include <string>

#include "platform/prompter.h"
#include "workspace/workspace.h"

namespace lumo {

// What a file of the program holds, told from its lines.
enum class FileContent {
    Espectro,   // the spectrum layout with its information texts
    Registro,   // the spectrum layout without texts (a register file)
    TablaAlfa,  // an .ABS file
    Picos,      // three numbers a line: peak parameters or tracked peaks
    Maximos,    // one number a line: interference maxima
    Presiones,  // a .PRE table: measurement number, membrane pressure, pressure
};

// A save of one kind: what the file will hold, how the question names it ("la tabla de α"),
// and what its proposed name adds to the spectrum's name ("_picos", ".ASC").
struct SaveKind {
    FileContent content;
    std::string what;
    std::string suffix;
    std::string extension;
};

SaveKind espectro_save();
SaveKind registro_save(char r);  // 'X', 'Y' or 'Z'
SaveKind alfa_save();
SaveKind parametros_picos_save();
SaveKind maximos_save();
SaveKind picos_seguidos_save();
SaveKind presiones_save();

// The name the save dialog of `kind` proposes: the spectrum's file itself for the spectrum;
// for the others that file's folder and name with the kind's suffix and extension; without a
// spectrum file, the kind's own plain name ("alfa.ABS") in the folder of the last file used
// (Fichero_Datos).
std::string proposed_save_name(const Workspace& ws, const SaveKind& kind);

// The name "Exportar gráfica..." proposes for the plot of the window named `form_name`: the
// spectrum's file with ".png" for the main window ("Lumo"), with "_" and the window's name in
// lower case for the others (capa1_alfa_cuad.png); without a spectrum file, "grafica" in its
// place, in the folder of the last file used.
std::string proposed_picture_name(const Workspace& ws, const std::string& form_name);

// What `bytes` hold, when they are a file of one of the program's kinds; nothing for anything
// else (an empty file, a text of another program).
std::optional<FileContent> file_content(const std::string& bytes);

// Before a save of `kind` writes `path`: when the file exists and holds another kind, asks
// "capa1.ASC es un espectro. ¿Reemplazarlo por la tabla de α?" (AVISO, Sí/No, No first).
// True when the save may go on: no such file, one of the same kind (a spectrum may replace a
// register file), one that is none of the program's kinds, or the user's Sí.
bool may_replace(Workspace& ws, Prompter& prompter, const std::string& path, const SaveKind& kind);

}  // namespace lumo
