#include <QApplication>
#include "platform/core/ProcessSetup.h"
#include <QTextStream>

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    QApplication app(argc, argv);
    QTextStream(stdout) << "Dovrane 2.0.3.036\n";
    return 0;
}
