/*
 * Describes the kinds of file the program saves, proposes save and picture names, and recognises
 * which kind a file already holds, so that overwriting a file of another kind asks first. A
 * SaveKind carries the content, a noun for questions, a name suffix and an extension. The proposed
 * names are built from Fichero_Espectro, or from the folder of Fichero_Datos when no spectrum file
 * is set. file_content splits the bytes into lines and comma fields and tries the layouts from
 * strictest to loosest, because a bare list of numbers would also match the stricter layouts.
 * may_replace uses it before a write.
 */
#include "ui/file_kinds.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "files/file_io.h"
#include "files/number_text.h"
#include "files/run_error.h"
#include "ui/messages.h"

namespace lumo {

SaveKind espectro_save() { return {FileContent::Espectro, "el espectro", "", ".ASC"}; }
// For example, r = 'B' gives the noun "el registro B" and the suffix "_B".
SaveKind registro_save(char r) {
    return {FileContent::Registro, std::string("el registro ") + r, std::string("_") + r, ".ASC"};
}
SaveKind alfa_save() { return {FileContent::TablaAlfa, "la tabla de α", "", ".ABS"}; }
SaveKind parametros_picos_save() {
    return {FileContent::Picos, "los parámetros de los picos", "_picos", ".ASC"};
}
SaveKind maximos_save() {
    return {FileContent::Maximos, "la lista de máximos", "_maximos", ".ASC"};
}
SaveKind picos_seguidos_save() {
    return {FileContent::Picos, "la tabla de picos seguidos", "_seguidos", ".ASC"};
}
SaveKind presiones_save() { return {FileContent::Presiones, "la tabla de presiones", "", ".PRE"}; }

namespace {

// The folder part of a path, with its final slash ("" for a bare name), and the name.
std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string stem_of(const std::string& name) {
    const auto dot = name.find_last_of('.');
    // A dot at position 0 keeps the whole name, so ".ASC" stays ".ASC", while "a.b.c" becomes
    // "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The plain name of a kind when there is no spectrum file to take one from.
std::string plain_name(const SaveKind& k) {
    switch (k.content) {
        case FileContent::Espectro:
            return "espectro";
        case FileContent::Registro:
            return "registro" + k.suffix;
        case FileContent::TablaAlfa:
            return "alfa";
        case FileContent::Picos:
        case FileContent::Maximos:
            // Drops the suffix's leading underscore: "_picos" becomes "picos". A registro keeps
            // it, giving "registro_B".
            return k.suffix.substr(1);
        case FileContent::Presiones:
            return "presiones";
    }
    return "datos";
}

}  // namespace

// For example, Fichero_Espectro "/d/muestra.ASC" with registro B gives "/d/muestra_B.ASC", and a
// spectrum save gives the base itself. With no spectrum file and Fichero_Datos "/d/x.PRE", a
// pressure table gives "/d/presiones.PRE".
std::string proposed_save_name(const Workspace& ws, const SaveKind& kind) {
    const std::string& base = ws.Fichero_Espectro;
    if (kind.content == FileContent::Espectro && !base.empty()) return base;
    // Without a spectrum file, the kind's plain name in the folder of the last file used.
    if (base.empty()) return folder_of(ws.Fichero_Datos) + plain_name(kind) + kind.extension;
    return folder_of(base) + stem_of(name_of(base)) + kind.suffix + kind.extension;
}

std::string proposed_picture_name(const Workspace& ws, const std::string& form_name) {
    std::string suffix;
    // The window's name becomes a lower-case suffix: "Pres" gives "_pres", as in
    // "/d/muestra_pres.png". The main window "Lumo" gets none.
    if (form_name != "Lumo") {
        suffix = "_" + form_name;
        for (char& c : suffix)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::string& base = ws.Fichero_Espectro;
    if (base.empty()) return folder_of(ws.Fichero_Datos) + "grafica" + suffix + ".png";
    return folder_of(base) + stem_of(name_of(base)) + suffix + ".png";
}

namespace {

// A file's lines as the program's readers take them: CR LF, LF or CR ends a line, a Ctrl-Z
// ends the data, and a last empty line is no line.
std::vector<std::string_view> lines_of(std::string_view bytes) {
    // Everything from the first Ctrl-Z on is ignored.
    if (const auto z = bytes.find('\x1A'); z != std::string_view::npos) bytes = bytes.substr(0, z);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        // A CR directly followed by LF is one break, so "a\r\n\r\nb" gives "a", "", "b". A single
        // trailing break adds no line, because the loop stops once start reaches the end.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Always at least one field: "" gives one empty field, and "1,,2" gives three.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        fields.push_back(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// The number a field holds, nothing for an empty field or any other text.
std::optional<double> number_of(std::string_view field) {
    try {
        return exact_text_value(field);
    } catch (const RunError&) {
        return std::nullopt;
    }
}

// True for 3.0, false for 2.5 and for no number.
bool whole(const std::optional<double>& v) { return v && *v == std::floor(*v); }

// Every line from `first` on holds `count` fields that are numbers (the second of a .PRE
// record may be empty).
bool numbers_per_line(const std::vector<std::string_view>& lines, std::size_t first,
                      std::size_t count, bool second_may_be_empty = false) {
    for (std::size_t i = first; i < lines.size(); ++i) {
        const auto f = fields_of(lines[i]);
        if (f.size() != count) return false;
        for (std::size_t k = 0; k < count; ++k) {
            if (k == 1 && second_may_be_empty && f[k].find_first_not_of(" \t") == f[k].npos)
                continue;
            if (!number_of(f[k])) return false;
        }
    }
    return true;
}

std::optional<FileContent> spectrum_layout(const std::vector<std::string_view>& lines) {
    if (lines.size() < 3 || !numbers_per_line({lines.begin(), lines.begin() + 3}, 0, 1))
        return std::nullopt;
    const auto n = number_of(lines[0]);
    if (!whole(n) || *n < 0 || *n > 5000) return std::nullopt;
    const std::size_t count = *n == 0 ? 500 : static_cast<std::size_t>(*n);
    if (lines.size() < count + 3) return std::nullopt;
    for (std::size_t i = 3; i < count + 3; ++i)
        if (!number_of(lines[i])) return std::nullopt;
    if (lines.size() == count + 3) return FileContent::Registro;
    return lines[count + 3].find('"') != std::string_view::npos
               ? std::optional<FileContent>(FileContent::Espectro)
               : std::nullopt;
}

std::optional<FileContent> abs_layout(const std::vector<std::string_view>& lines) {
    if (lines.size() < 3 || !numbers_per_line(lines, 0, 2)) return std::nullopt;
    const auto first = fields_of(lines[0]);
    const auto a = number_of(first[0]), b = number_of(first[1]);
    if (!whole(a) || !whole(b)) return std::nullopt;
    // The first line gives the first and last index; for example, 1,200 requires 3 + 200 = 203
    // lines. A start above the end requires exactly 3 lines.
    const double points = *a <= *b ? *b - *a + 1 : 0;
    return static_cast<double>(lines.size()) == 3 + points
               ? std::optional<FileContent>(FileContent::TablaAlfa)
               : std::nullopt;
}

bool pressure_layout(const std::vector<std::string_view>& lines) {
    if (lines.empty() || !numbers_per_line(lines, 0, 3, true)) return false;
    double last = 0;
    for (const auto line : lines) {
        const auto k = number_of(fields_of(line)[0]);
        // Each record's first field is a whole number from 1 to 100, strictly increasing from line
        // to line.
        if (!whole(k) || *k < 1 || *k > 100 || *k <= last) return false;
        last = *k;
    }
    return true;
}

}  // namespace

std::optional<FileContent> file_content(const std::string& bytes) {
    const auto lines = lines_of(bytes);
    if (lines.empty()) return std::nullopt;
    // Order matters: spectrum and α layouts are checked before the looser pressure, peak and
    // maximum layouts that their lines could also satisfy.
    if (const auto s = spectrum_layout(lines)) return s;
    if (const auto a = abs_layout(lines)) return a;
    if (pressure_layout(lines)) return FileContent::Presiones;
    if (numbers_per_line(lines, 0, 3)) return FileContent::Picos;
    if (numbers_per_line(lines, 0, 1)) return FileContent::Maximos;
    return std::nullopt;
}

namespace {

const char* content_noun(FileContent c) {
    switch (c) {
        case FileContent::Espectro:
            return "un espectro";
        case FileContent::Registro:
            return "un registro (un espectro sin textos)";
        case FileContent::TablaAlfa:
            return "una tabla de α";
        case FileContent::Picos:
            return "una tabla de picos";
        case FileContent::Maximos:
            return "una lista de máximos";
        case FileContent::Presiones:
            return "una tabla de presiones";
    }
    return "un fichero";
}

}  // namespace

bool may_replace(Workspace& ws, Prompter& prompter, const std::string& path, const SaveKind& kind) {
    std::string bytes;
    try {
        bytes = read_file(path);
    } catch (const RunError&) {
        // Returns true when nothing readable is there to lose, so the write goes ahead.
        return true;  // no file to lose (or none readable: the write reports it)
    }
    const std::optional<FileContent> held = file_content(bytes);
    // An unrecognised file or one of the same kind is replaced without asking.
    if (!held || *held == kind.content) return true;
    // A spectrum may replace a registro, which holds the same numbers without the texts.
    if (kind.content == FileContent::Espectro && *held == FileContent::Registro) return true;
    const std::string question =
        name_of(path) + " es " + content_noun(*held) + ". ¿Reemplazarlo por " + kind.what + "?";
    // The question defaults to No, so only an explicit Yes allows the overwrite.
    return show_message(ws, prompter, kTituloAviso, question, Buttons::YesNoDefaultNo) ==
           Answer::Yes;
}

}  // namespace lumo
