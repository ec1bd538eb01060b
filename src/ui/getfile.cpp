// The file-selection dialog: the name box (a file name, a directory or a pattern), the file list
// (the files of one directory matching a pattern), the directory list (the directory's ancestors
// and subdirectories), the drive list (the mounted file systems), the directory label (the
// directory's path), and the OK and Cancel buttons. Names on the disk are the file system's bytes;
// the controls show them as code page 437 text.
#include "ui/getfile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/basic.h"
#include "platform/directories.h"
#include "storage/error.h"
#include "text/codepage.h"
#include "ui/file_names.h"
#include "ui/forms/form.h"
#include "ui/forms/label.h"
#include "ui/forms/list_box.h"
#include "ui/forms/message_box.h"
#include "ui/forms/push_button.h"
#include "ui/forms/text_box.h"
#include "ui/getfile_listing.h"

namespace songbin {

std::int16_t FileChosen = 0;
NameFrom NameSource = NameFrom::kTyped;

namespace {

constexpr int kHeight = 21, kWidth = 66;
constexpr int kDirIndentLimit = 8;

// The box centred: 0-based column (width - 66) / 2 and row (height - 21 + 2) / 2.
CellRect DialogRect() {
  return {(kScreenRows - kHeight + 2) / 2 + 1, (kScreenCols - kWidth) / 2 + 1, kHeight, kWidth};
}

class FileDialog {
 public:
  explicit FileDialog(std::string& currentFile);
  // The dialog's result: -1 when a file was accepted, 0 when it was cancelled.
  int Run() { return form_.Run(); }

 private:
  // What a failed step puts back.
  struct Saved {
    std::string fileDir, pattern;
    std::vector<std::string> fileNames;
    ListBox::State file;
    std::string dirPath;
    std::vector<std::string> dirPaths;
    ListBox::State dir;
    int drive;
    std::string text, label;
    NameFrom nameSource;
  };
  Saved Save() const;
  void Restore(const Saved& saved);
  // Runs `step`; a failure puts everything back as it was and beeps.
  template <typename F>
  bool Attempt(F&& step);

  void PointFileList(const std::string& dir);
  // Sets the directory list's current path; true (after the directory change) when that changed it.
  bool SetDirPath(const std::string& path);
  void DirectoryChange();
  void UpdatePathLabel();
  void ShowPattern();
  std::string TextAsName() const;
  void AcceptFile();

  void OnOk();
  void OnCancel();
  void OnFileClick(int index);
  void OnDirDoubleClick(int index);
  void OnDriveChange(int index);
  // The first step of OK with typed text; false when it failed.
  bool ApplyTypedName(const std::string& text);

  std::string& currentFile_;
  Form form_{"Select a File", DialogRect()};
  Label nameLabel_{form_.Place(2, 3, 1, 11), "Filename:"};
  TextBox nameBox_{form_.Place(1, 14, 3, 38)};
  PushButton okButton_{form_.Place(1, 54, 3, 8), "OK"};
  PushButton cancelButton_{form_.Place(4, 54, 3, 8), "Cancel"};
  Label filesLabel_{form_.Place(4, 3, 1, 9), "Files:"};
  Label directoryLabel_{form_.Place(4, 21, 1, 31), ""};
  ListBox fileList_{form_.Place(5, 2, 14, 16)};
  Label directoriesLabel_{form_.Place(6, 21, 1, 17), "Directories:"};
  ListBox directoryList_{form_.Place(7, 19, 12, 27)};
  Label drivesLabel_{form_.Place(7, 49, 1, 12), "Drives:"};
  ListBox driveList_{form_.Place(8, 49, 1, 13), ListBox::Style::kDropDown};

  std::string fileDir_;
  std::string pattern_ = "*.*";
  std::vector<std::string> fileNames_;  // as on the disk, in the file list's order
  std::string dirPath_;
  std::vector<std::string> dirPaths_;  // the full path of each entry of the directory list
  std::vector<std::string> drives_;
};

FileDialog::FileDialog(std::string& currentFile) : currentFile_(currentFile) {
  nameBox_.filter = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  nameBox_.onChange = [] { NameSource = NameFrom::kTyped; };
  fileList_.onClick = [this](int index) { OnFileClick(index); };
  fileList_.onDoubleClick = [this](int) { AcceptFile(); };
  directoryList_.onClick = [](int) { NameSource = NameFrom::kPattern; };
  directoryList_.onDoubleClick = [this](int index) { OnDirDoubleClick(index); };
  driveList_.onClick = [this](int index) { OnDriveChange(index); };
  okButton_.onPress = [this] { OnOk(); };
  cancelButton_.onPress = [this] { OnCancel(); };

  // The tab order: name box, file list, directory list, drive list, OK, Cancel.
  for (Control* c : std::initializer_list<Control*>{
           &directoryLabel_, &nameLabel_, &filesLabel_, &directoriesLabel_, &drivesLabel_,
           &nameBox_, &fileList_, &directoryList_, &driveList_, &okButton_, &cancelButton_})
    form_.Add(*c);
  form_.SetDefaultButton(okButton_);
  form_.SetCancelButton(cancelButton_);
  form_.SetFocus(nameBox_);

  drives_ = M().dirs().MountPoints();
  std::vector<std::string> shown;
  for (const std::string& d : drives_) shown.push_back(Utf8ToCp437(d));
  driveList_.SetItems(std::move(shown), 0);

  // The directory of the current file; where that cannot be read, the current directory, else
  // the root.
  const std::string current = M().binding.CurrentDirectory();
  std::vector<std::string> starts;
  if (!currentFile_.empty()) starts.push_back(DirectoryOf(currentFile_, current));
  starts.push_back(ResolvePath("/", current));
  starts.push_back("/");
  // Setting the directory list's path points the file list at it too (the directory change).
  for (const std::string& start : starts) {
    try {
      SetDirPath(start);
      break;
    } catch (const SystemError&) {
      dirPath_.clear();
    }
  }
  pattern_ = "*.*";
  UpdatePathLabel();
  ShowPattern();
  FileChosen = 0;
}

FileDialog::Saved FileDialog::Save() const {
  return {fileDir_,
          pattern_,
          fileNames_,
          fileList_.GetState(),
          dirPath_,
          dirPaths_,
          directoryList_.GetState(),
          driveList_.Selected(),
          nameBox_.Text(),
          directoryLabel_.Text(),
          NameSource};
}

void FileDialog::Restore(const Saved& s) {
  fileDir_ = s.fileDir;
  pattern_ = s.pattern;
  fileNames_ = s.fileNames;
  fileList_.SetState(s.file);
  dirPath_ = s.dirPath;
  dirPaths_ = s.dirPaths;
  directoryList_.SetState(s.dir);
  driveList_.Select(s.drive);
  nameBox_.SetText(s.text);
  directoryLabel_.SetText(s.label);
  NameSource = s.nameSource;
}

template <typename F>
bool FileDialog::Attempt(F&& step) {
  const Saved saved = Save();
  try {
    step();
    return true;
  } catch (const SystemError&) {
    Restore(saved);
    Beep();
    return false;
  }
}

void FileDialog::PointFileList(const std::string& dir) {
  std::vector<std::string> names = ListFiles(dir, pattern_);
  std::vector<std::string> shown;
  for (const std::string& n : names) shown.push_back(Utf8ToCp437(n));
  fileDir_ = dir;
  fileNames_ = std::move(names);
  fileList_.SetItems(std::move(shown));
}

bool FileDialog::SetDirPath(const std::string& path) {
  if (path == dirPath_) return false;
  const std::vector<std::string> subdirs = Subdirectories(path);
  std::vector<std::string> paths = PathAncestors(path), shown;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string name = i == 0 ? "/" : LastComponent(paths[i]);
    shown.push_back(std::string(std::min<std::size_t>(i, kDirIndentLimit), ' ') +
                    Utf8ToCp437(name));
  }
  const int current = static_cast<int>(paths.size()) - 1;
  const std::size_t indent = std::min<std::size_t>(paths.size(), kDirIndentLimit);
  for (const std::string& sub : subdirs) {
    paths.push_back(JoinPath(path, sub));
    shown.push_back(std::string(indent, ' ') + Utf8ToCp437(sub));
  }
  dirPath_ = path;
  dirPaths_ = std::move(paths);
  directoryList_.SetItems(std::move(shown), current);
  DirectoryChange();
  return true;
}

void FileDialog::DirectoryChange() {
  UpdatePathLabel();
  PointFileList(dirPath_);
  driveList_.Select(MountIndexOf(dirPath_, drives_));
  ShowPattern();
}

void FileDialog::UpdatePathLabel() {
  directoryLabel_.SetText(Utf8ToCp437(ShortenedPathLabel(dirPath_)));
}

void FileDialog::ShowPattern() {
  nameBox_.SetText(Utf8ToCp437(pattern_));
  NameSource = NameFrom::kPattern;
}

// The name box's text as a name on the disk: the picked file's own name while the box shows it.
std::string FileDialog::TextAsName() const {
  const int sel = fileList_.Selected();
  if (sel >= 0 && nameBox_.Text() == fileList_.Items()[sel]) return fileNames_[sel];
  return Cp437ToUtf8(nameBox_.Text());
}

void FileDialog::AcceptFile() {
  const int sel = fileList_.Selected();
  if (NameSource == NameFrom::kTyped && sel >= 0) {
    currentFile_ = JoinPath(fileDir_, fileNames_[sel]);
  } else {
    currentFile_ = JoinPath(dirPath_, TextAsName());
  }
  form_.Close(-1);
}

void FileDialog::OnFileClick(int index) {
  nameBox_.SetText(fileList_.Items()[index]);
  NameSource = NameFrom::kFileList;
}

void FileDialog::OnDirDoubleClick(int index) {
  Attempt([&] { SetDirPath(dirPaths_[index]); });
}

void FileDialog::OnDriveChange(int index) {
  const Saved saved = Save();
  try {
    SetDirPath(drives_[index]);
  } catch (const SystemError& failure) {
    Restore(saved);
    driveList_.Select(MountIndexOf(dirPath_, drives_));
    const ErrorCode code = failure.code();
    if (code == codes::kDeviceIoError || code == codes::kBadFileName ||
        code == codes::kDeviceUnavailable || code == codes::kDiskNotReady)
      MessageBox("Error accessing Drive " + driveList_.Items()[index], "Error!");
    return;
  }
  ShowPattern();
}

// Names on Linux often hold blanks: those inside the typed text are kept, those at its ends
// dropped. A name with blanks that names no file leaves the list as it was (a beep), instead of
// becoming a pattern that lists nothing.
bool FileDialog::ApplyTypedName(const std::string& text) {
  const std::string typed = Cp437ToUtf8(text);
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string where = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  if (const auto dir = FindDirectory(fileDir_, where)) {
    PointFileList(*dir);
    return true;
  }
  const std::size_t slash = where.rfind('/');
  const std::string part = slash == std::string::npos ? std::string() : where.substr(0, slash);
  const auto dir = FindDirectory(fileDir_, slash == 0 ? "/" : part);
  if (!dir) return false;
  const std::string name = where.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!HasWildcard(name) && name.find(' ') != std::string::npos && ListFiles(*dir, name).empty())
    return false;
  const std::string oldPattern = pattern_;
  pattern_ = name;
  try {
    PointFileList(*dir);
  } catch (const SystemError&) {
    pattern_ = oldPattern;
    throw;
  }
  if (!HasWildcard(pattern_) && !fileNames_.empty()) {
    fileList_.Select(0);
    NameSource = NameFrom::kTyped;
    AcceptFile();
  }
  return true;
}

void FileDialog::OnOk() {
  // When the dialog stays open, the next name typed replaces the text box's text.
  nameBox_.SelectAll();
  if (NameSource == NameFrom::kTyped) {
    const std::string text = nameBox_.Text();
    bool applied = false;
    if (Attempt([&] { applied = ApplyTypedName(text); }) && !applied) Beep();
    if (!form_.IsOpen()) return;
    Attempt([&] { SetDirPath(fileDir_); });
  } else if (NameSource == NameFrom::kFileList) {
    currentFile_ = JoinPath(dirPath_, TextAsName());
    form_.Close(-1);
  } else {
    const int sel = directoryList_.Selected();
    const std::string target = sel >= 0 ? dirPaths_[sel] : dirPath_;
    Attempt([&] {
      SetDirPath(target);
      DirectoryChange();
    });
  }
}

void FileDialog::OnCancel() {
  form_.Close(0);
}

}  // namespace

void Getfile(std::string& currentFile) {
  FileDialog dialog(currentFile);
  FileChosen = static_cast<std::int16_t>(dialog.Run());
}

}  // namespace songbin
