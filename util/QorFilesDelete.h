#pragma once
// Deleting files and folder trees. A delete stays inside the path it was given: links are
// removed, never followed. An empty or blank path, the root folder and the user's home folder
// delete nothing: the call answers false (or 0) and the refusal is logged.
#include <QString>

// Deletes the plain files of the folder (not hidden or system ones, not sub-folders or their
// contents); answers how many deletions succeeded.
int DeleteAllFiles(const QString &folder);

// Deletes a file, or a folder with everything in it; nothing goes to a wastebasket. True when
// the path existed and is gone.
bool DelTree(const QString &path);
bool DeleteFolderTree(const QString &path);
