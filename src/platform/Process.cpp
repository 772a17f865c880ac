/*
 * Checks that the program path exists, is not a folder and has an execute bit, mapping each
 * failure to ENOENT, EISDIR or EACCES, then starts the program detached with QProcess.
 */
#include "platform/Process.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ns {

bool startDetachedProcess(const ProcessRequest& request, int& errorCode) {
    errorCode = 0;
    // QProcess reports no system error code, so the usual reasons are found beforehand.
    std::error_code ec;
    auto status = std::filesystem::status(request.program, ec);
    // status follows links, so a link to a missing file reports ENOENT.
    if (ec || !std::filesystem::exists(status)) {
        errorCode = ENOENT;
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        errorCode = EISDIR;
        return false;
    }
    using std::filesystem::perms;
    // Only a file with no execute bit for anyone is refused here.
    if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) ==
        perms::none) {
        errorCode = EACCES;
        return false;
    }
    QProcess process;
    process.setProgram(QString::fromStdString(request.program));
    QStringList args;
    for (const std::string& a : request.arguments)
        args << QString::fromStdString(a);
    process.setArguments(args);
    if (!request.workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(request.workingFolder));
    if (process.startDetached()) return true;
    // When errno is 0 the code falls back to -1, so a failure is never reported as 0.
    errorCode = errno != 0 ? errno : -1;
    return false;
}

} // namespace ns
