// The file of the scan journal (scan_journal.h gives its form): where it lives, how
// each point reaches the disk, and what becomes of it afterwards.
//
// Place: $XDG_STATE_HOME/lumo/barrido.diario (with $HOME/.local/state when
// XDG_STATE_HOME is not set). An empty folder switches the journal off (what the
// tests of the windows use unless they give a temporary folder).
//
// Writing:
//   - begin() writes the header beside the journal and renames it over the old one,
//     so the file always starts with a whole header; the old journal is replaced
//     (the user chose a new Lanzar).
//   - append() writes each point line straight to the system (no buffer of the
//     program), so a crash of the program loses nothing once the tick has stored
//     the point. A thread of its own forces the file to the disk (fdatasync) when
//     asked, and append() asks at most once a second, so a power cut loses at most
//     about the last second and no tick waits for the disk.
//   - finish() (end of the scan, Detener) forces the file to the disk and closes it;
//     the file stays until the spectrum is saved or replaced as the user chose, when
//     discard() removes it.
//   - A failure (disk full, folder not writable) closes the journal for the rest of
//     the scan and failure() gives the reason, in the words of the program's file
//     errors; the scan itself goes on.
//
// At start-up: existing() reads what a previous run left; set_aside() renames it to
// barrido-<label>.diario (never removing a file), choosing a free name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "acquisition/scan_journal.h"
#include "files/file_io.h"
#include "workspace/settings.h"

namespace lumo {

inline constexpr const char* kJournalFileName = "barrido.diario";

// $XDG_STATE_HOME/lumo, else $HOME/.local/state/lumo, else ./.local/state/lumo.
std::string journal_folder(const Environment& env);

class ScanJournal {
  public:
    using WriteFunction = file_io_detail::WriteFunction;

    // `write` stands in for write(2) in tests (a disk that fills up).
    explicit ScanJournal(std::string folder = {}, WriteFunction write = {});
    ~ScanJournal();
    ScanJournal(const ScanJournal&) = delete;
    ScanJournal& operator=(const ScanJournal&) = delete;

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    std::string path() const;

    // A new scan: replaces the journal with this header. When it cannot be written (failure()
    // says why, and begin() gives false), the previous journal does not stay in its place to
    // be offered back after a crash as the latest scan: it is set aside under its own date
    // (set_aside), and the new journal is tried once more (which succeeds when the path was
    // a folder or a pipe rather than a full disk).
    bool begin(const JournalHeader& header);
    // One stored point, at `now_s` on the steady clock. Does nothing when no journal
    // is open (switched off, failed, or no scan).
    void append(const JournalPoint& point, double now_s);
    // The scan ended (`completed`) or stopped: to the disk, closed; the file stays.
    void finish(bool completed);
    // The file holds a scan recovered at start-up, which counts as completed.
    void adopt() { completed_ = true; }
    // The spectrum was saved, or replaced as the user chose: the file goes.
    void discard();

    bool is_open() const { return fd_ >= 0; }
    // The journal's scan ran to its end (or was recovered) and has not been discarded.
    bool completed() const { return completed_; }
    // Why writing failed since the last begin(); empty when nothing failed.
    const std::string& failure() const { return failure_; }
    // How many times since the last begin() the file was sent to be forced to the disk.
    int sync_requests() const { return sync_requests_; }

    // The bytes of the journal a previous run left, or nothing when there is none.
    // RunError when it exists and cannot be read.
    std::optional<std::string> existing() const;
    // Renames the journal to barrido-<label>.diario in the same folder (the label's
    // characters other than letters and digits become "-"), or -2, -3 ... after it when
    // that name is taken. Returns the new path; RunError when the rename fails.
    std::string set_aside(const std::string& label) const;

  private:
    class Flusher;
    // Writes the header and opens the journal; false (and failure()) when it cannot.
    bool start(const JournalHeader& header);
    // The label under which the previous journal is set aside: its date and time, or for a
    // file that is not a readable journal "no valido" and the time it was last written.
    std::string previous_label() const;
    void fail(int error_number);
    void close_file(bool to_disk);

    std::string folder_;
    WriteFunction write_;
    int fd_ = -1;
    std::unique_ptr<Flusher> flusher_;
    std::string failure_;
    int sync_requests_ = 0;
    std::optional<double> last_sync_;
    bool completed_ = false;
};

}  // namespace lumo
