#pragma once
// The process set up as the program sets it up, with an application on the offscreen platform
// unless another is asked for: what a benchmark without a database needs before anything else.
#include "platform/core/ProcessSetup.h"

#include <QApplication>

#include <memory>

namespace qorbench {

inline std::unique_ptr<QApplication> OffscreenApplication(int &argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace qorbench
