#pragma once
// A document wired to fakes for the dialog tests, the bytes of its model file, and the
// buttons that end a dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "platform/archive.h"
#include "support/fake_services.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.doc.m_settings.Reset();
        t.doc.SetModifiedFlag(false);
    }

    // What a save would write now.
    QByteArray ModelBytes()
    {
        Archive ar;
        t.doc.Serialize(ar);
        return ar.TakeData();
    }

    static void Press(QDialog& dialog, bool ok)
    {
        auto* button = dialog.findChild<QPushButton*>(ok ? QStringLiteral("ok") : QStringLiteral("annuler"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }

    TestDocument t;
};
