// The main of every test program: a QApplication on the offscreen platform, so that widget tests
// run without a display, then GoogleTest.
#include <QApplication>
#include "platform/core/CNumbers.h"
#include "platform/core/ProcessSetup.h"
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qor::KeepCNumbers();   // the application object took the desktop's number format
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
