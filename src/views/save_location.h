#pragma once

#include <QString>

namespace tavorin {

// Where one save dialog proposes its file: in the folder last chosen in that dialog, else in the
// user's documents folder where it exists, else in the home folder, so the dialog never opens in
// the working folder (the install folder when started from a desktop menu). Lives as long as its
// dialog's owner, that is, one run.
class SaveLocation {
public:
    // `file_name` inside the folder to propose; the bare name when no folder is known.
    QString proposed_path(const QString &file_name) const;

    // Keeps the folder of a path the user chose when that folder exists; an empty path (cancel)
    // or a missing folder changes nothing.
    void remember(const QString &chosen_path);

private:
    QString last_folder_;
};

} // namespace tavorin
