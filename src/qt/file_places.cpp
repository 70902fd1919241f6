#include "file_places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace vantry::qt {

files::FileEnvironment CurrentFileEnvironment() {
    files::FileEnvironment env;
    const QString exe = QCoreApplication::applicationDirPath();
    env.executableDir = exe.toStdString();
    // access() asks the kernel, which knows about read-only mounts and ACLs.
    env.executableDirWritable = ::access(QFile::encodeName(exe).constData(), W_OK) == 0;
    env.installedDataFound =
        QFileInfo(exe + "/" + QString::fromUtf8(files::kInstalledDataFromBin)).isDir();
    env.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    env.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME").toStdString();
    // HOME, or the password database's entry when it is unset.
    env.home = QDir::homePath().toStdString();
    return env;
}

files::FileLocations CurrentFileLocations() {
    return files::DecideFileLocations(CurrentFileEnvironment());
}

}  // namespace vantry::qt
