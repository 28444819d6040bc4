/*
 * Holds the fixed texts shown to the user, the message-box flags and the settings keys as inline
 * constants, so that including the header in several sources still gives one definition of each.
 * Most texts that name something are split into a prefix and a suffix meant for Quoted, which sets
 * the name in quotation marks between them. WithReason can then add the detailed error below the
 * finished message. The char literals hold Vietnamese in UTF-8 and must be converted as such, as
 * Quoted does.
 */
#pragma once
// The messages and questions of the database manager, and the settings keys it uses.
#include <QString>

namespace QorDBManagerTexts {

// "<prefix>\"<name>\"<suffix>": the way every message names a database, file or server.
inline QString Quoted(const char *prefix, const QString &name, const char *suffix)
{
    // No space is added around the quoted name, so the prefixes end with one and the suffixes
    // begin with one where a word follows. With DeletedPrefix, the name shop and DeletedSuffix the
    // result is CSDL "shop" đã bị xóa khỏi hệ thống.
    return QString::fromUtf8(prefix) + QLatin1Char('"') + name + QLatin1Char('"') + QString::fromUtf8(suffix);
}

// A message followed, on a line of its own, by what exactly went wrong.
inline QString WithReason(const QString &message, const QString &reason)
{
    // An empty reason returns the message unchanged, without a trailing line break.
    return reason.isEmpty() ? message : message + QStringLiteral("\r\n") + reason;
}

inline const char *const ChooseDatabase = "Bạn hãy chọn một CSDL.";
inline const char *const OpenDatabasePrefix = "CSDL ";
inline const char *const OpenDatabaseSuffix = " đang đang mở bạn không được xóa.";
inline const char *const NameTakenPrefix = "Tên CSDL ";
inline const char *const NameTakenSuffix = " đã có trong máy. Bạn hãy chọn lại tên.";
inline const char *const NameInvalidPrefix = "Tên CSDL ";
// The rule told to the user has to agree with the check that refuses a name; 64 characters is also
// MySQL's own limit for a database name.
inline const char *const NameInvalidSuffix =
    " không hợp lệ. Tên chỉ được gồm chữ cái không dấu, chữ số, dấu \"_\" hoặc \"$\" (tối đa 64 ký tự).";
inline const char *const FilePrefix = "Tệp ";
inline const char *const FileMissingSuffix = " không tồn tại.";
inline const char *const FileExistsSuffix = " đã có. Bạn cần đổi tên tệp hoặc địa chỉ lưu trữ.";
inline const char *const FileNameInvalidPrefix = "Tên tệp ";
inline const char *const FileNameInvalidSuffix = " không hợp lệ: tên tệp không được chứa dấu \"/\" hoặc \"\\\".";
inline const char *const PathPrefix = "Đường dẫn ";
inline const char *const PathInvalidSuffix = " không hợp lệ.";
inline const char *const ServerPrefix = "Không kết nối được với máy chủ ";
inline const char *const ServerSuffix = ".";

inline const char *const Working = "Đang thực hiện... ";
inline const char *const BackupDonePrefix = "Sao lưu CSDL thành công. Dữ liệu đã được lưu vào tệp ";
inline const char *const BackupDoneSuffix = ".";
inline const char *const BackupFailed = "Lỗi sao lưu dữ liệu.";
inline const char *const ArchiveProgramMissing = "Thư viện hỗ trợ cho khôi phục dữ liệu bị lỗi.";
inline const char *const RestoreFileFailed = "Lỗi trong quá trình xử lý tệp cần khôi phục.";
inline const char *const BackupNotOursPrefix = "Tệp CSDL không đúng cấu trúc của ";
inline const char *const DatabaseNotOursPrefix = "CSDL không đúng cấu trúc của ";
// Closes both sentences above, the one about a backup file and the one about a database, so a
// change here shows in both.
inline const char *const NotOursSuffix = ".";
inline const char *const RestoreCompanyPrefix = "Tệp CSDL là của đơn vị/công ty ";
inline const char *const RestoreCompanySuffix = ".";
// Yes means going on without a backup: the text asks for consent to replace the open database, not
// whether to save it first.
inline const char *const RestoreQuestion =
    "Việc khôi phục sẽ thay thế toàn bộ dữ liệu của CSDL đang mở.\r\n"
    "(*) Để an toàn bạn NÊN SAO LƯU CSDL ĐANG MỞ TRƯỚC KHI khôi phục dữ liệu.\r\n"
    "Bạn có chắc chắn muốn tiếp tục khôi phục (không sao lưu) không?";
inline const char *const RestoreNewPrefix = "Dữ liệu sẽ được khôi phục vào CSDL mới ";
// The full stop ends the sentence that carries the name; the question follows on its own line.
inline const char *const RestoreNewSuffix = ".\r\nBạn có muốn tiếp tục khôi phục không?";
inline const char *const CloseFormsFirst =
    "Bạn hãy đóng các cửa sổ đang mở của CSDL rồi thực hiện lại lệnh khôi phục.";
inline const char *const ServerConnectFailed = "Lỗi kết nối máy chủ.";
inline const char *const DatabaseConnectFailed = "Lỗi kết nối CSDL máy chủ.";
inline const char *const RestoreDone = "Khôi phục dữ liệu thành công.";
inline const char *const CreateDone = "Tạo CSDL mới thành công.";
inline const char *const RestoreFailed = "Lỗi khôi phục dữ liệu.";
inline const char *const CreateFailed = "Lỗi tạo CSDL.";

inline const char *const DeleteOnServerOnly = "Lệnh có thể chỉ được thực hiện tại máy chủ.";
// The question is whether to cancel the deletion, so AnswerYes keeps the database and AnswerNo
// lets the deletion go on. Rewording it the other way round would reverse what both answers mean.
inline const char *const DeleteQuestionPrefix = "Bạn NÊN SAO LƯU CSDL trước khi xóa.\r\nBạn có muốn HỦY lệnh xóa CSDL ";
inline const char *const DeleteQuestionSuffix = " không?";
inline const char *const DeleteQuestionTitle = "CHÚ Ý: XÓA CSDL";
inline const char *const DeletedPrefix = "CSDL ";
inline const char *const DeletedSuffix = " đã bị xóa khỏi hệ thống.";
inline const char *const DeleteFailedPrefix = "Lỗi xóa CSDL ";
inline const char *const DeleteFailedSuffix = ".";

// Message-box type flags of the questions: Yes and No with the warning or the question icon; the answers.
inline constexpr int YesNoWarning = 4 + 48;
// 4 + 32 = 36: 4 asks for the Yes and No buttons, 32 for the question icon, and 48 above for the
// warning icon.
inline constexpr int YesNoQuestion = 4 + 32;
// The same numbers as IDYES and IDNO of the Windows message box.
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;

// Settings-file keys.
inline const char *const DatabaseSection = "DATABASE";
inline const char *const BackupFolderKey = "PATHDB";
inline const char *const LoginSection = "LOGIN";
inline const char *const LoginUserKey = "USER";
inline const char *const LoginDatabaseKey = "DB";
inline const char *const LoginUserAfterRestore = "admin";

inline const char *const TemplateBackupName = "sysdb";

} // namespace QorDBManagerTexts
