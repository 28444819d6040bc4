#pragma once
// Shared by the shell tests: temporary program and roaming folders, the login record and the
// settings globals put back after each test, a recording message sink, and a way to make folder
// permissions bind when the tests run as root.
#include "platform/ui/MessageSink.h"
#include "support/ScopedUnprivileged.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shelltest {

using qortest::ScopedUnprivileged;

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder under the test's temporary folder, made with its parents; writable by anyone, or
    // read-only for everyone.
    QString folder(const QString &relative, bool writable = true) const;
    static void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {});
    static QByteArray readFile(const QString &path);

    QTemporaryDir tmp;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};
};

} // namespace shelltest
