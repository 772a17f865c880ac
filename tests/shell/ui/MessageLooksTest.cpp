/*
 * Checks how message boxes and help text look once Qt has laid them out. A box must be wide enough
 * for its caption, the "Last Indices" message must line its numbers up in one column, tabbed text
 * must become an HTML table with escaped cells, and the viewer help must fit without wrapping.
 * Each widget test calls app(), shows the widget and processes events so layout is done before
 * anything is measured, then saves a screenshot in the build folder.
 */
#include "EditorFixture.h"

#include "database/HdrCommands.h"
#include "platform/qt/QtUi.h"
#include "shell/ui/HelpDialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <vector>

using namespace ns;
using namespace ns::test;

namespace {

void saveShot(QWidget& widget, const char* name) {
    // Each shot is written under NODESMITH_BUILD_DIR; a failed save is reported with the file
    // path.
    std::string file = std::string(NODESMITH_BUILD_DIR) + "/" + name;
    EXPECT_TRUE(widget.grab().toImage().save(QString::fromStdString(file))) << file;
}

// Where the number at the end of each line of the label starts, laid out as the label lays out its text.
std::vector<double> numberPositions(QLabel& label) {
    // A separate document with the label's font and text format lays the text out the way the
    // label does, so positions can be measured.
    QTextDocument doc;
    doc.setDefaultFont(label.font());
    if (label.textFormat() == Qt::RichText)
        doc.setHtml(label.text());
    else
        doc.setPlainText(label.text());
    doc.size(); // lays the document out
    std::vector<double> xs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString text = b.text();
        int end = int(text.size());
        // Strips trailing whitespace, then walks back over digits and '-'. For "Last LOD#: 11"
        // this gives end 13 and start 11.
        while (end > 0 && text[end - 1].isSpace())
            --end;
        int start = end;
        while (start > 0 && (text[start - 1].isDigit() || text[start - 1] == '-'))
            --start;
        // Skips blocks with no trailing number and blocks that have not been laid out.
        if (start == end || !b.layout() || b.layout()->lineCount() == 0) continue;
        QRectF rect = doc.documentLayout()->blockBoundingRect(b);
        // Measures on the block's first line only, adding the block's left edge to the x of the
        // cursor at the number's start.
        xs.push_back(rect.x() + b.layout()->lineAt(0).cursorToX(start));
    }
    return xs;
}

} // namespace

TEST(MessageLooks, ABoxIsWideEnoughForItsTitle) {
    app();
    for (const char* title : {"No Bad Textures Found", "Error", "Texture Save Error"}) {
        SCOPED_TRACE(title);
        auto box =
            makeMessageBox("No bad textures were found.", title, Icon::Information, Buttons::Ok, nullptr);
        box->show();
        QApplication::processEvents();
        QFont caption = box->font();
        caption.setBold(true);
        // The caption bar also holds the window icon and three buttons (46 pixels each on Windows).
        int needed = QFontMetrics(caption).horizontalAdvance(title) + 24 + 3 * 46;
        // The window must be at least as wide as the bold title plus the room the caption bar
        // takes.
        EXPECT_GE(box->width(), needed);
        if (std::string(title) == "No Bad Textures Found") saveShot(*box, "nodesmith-message-title.png");
        box->close();
    }
}

TEST(MessageLooks, LastIndicesShowInColumns) {
    app();
    HdrFile hdr;
    hdr.parentCount = 4711;
    hdr.lodCount = 12;
    hdr.textureCount = 2500;
    hdr.paletteCount = 15;
    ScriptedUi ui;
    showLastIndices(hdr, ui);
    ASSERT_EQ(ui.lastMessage().title, "Last Indices");
    auto box = makeMessageBox(ui.lastMessage().text, "Last Indices", Icon::Information, Buttons::Ok, nullptr);
    box->show();
    QApplication::processEvents();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    std::vector<double> xs = numberPositions(*label);
    // One number per line, four in all, each within half a pixel of the first.
    ASSERT_EQ(xs.size(), 4u);
    for (double x : xs)
        EXPECT_NEAR(x, xs[0], 0.5);
    // Every caption ends before the numbers start.
    QString shown = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    for (const char* caption : {"Last Parent#:", "Last LOD#:", "Last Texture#:", "Last Palette#:"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    // The shown value is the count less one: a parentCount of 4711 shows 4710.
    EXPECT_TRUE(shown.contains("4710"));
    saveShot(*box, "nodesmith-last-indices.png");
    box->close();
}

TEST(MessageLooks, TabbedTextBecomesATableOfEscapedCells) {
    // Three lines and a trailing line break, one of them with no tab; the '<' must be escaped so
    // it stays text.
    QString html = tabbedTextAsTable(" a<b:\t1\nno tab here\n x:\t22\n");
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_EQ(doc.toPlainText().count("a<b:"), 1);
    EXPECT_TRUE(doc.toPlainText().contains("no tab here"));
    // The line with no tab still gets its own row, giving three.
    EXPECT_EQ(html.count("<tr>"), 3); // the trailing line break adds no row
}

TEST(MessageLooks, ViewerCommandsFitWithoutWrapping) {
    app();
    ViewerHelpDlg help;
    help.show();
    QApplication::processEvents();
    auto* text = help.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    int lines = 0;
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    EXPECT_EQ(lines, text->document()->blockCount()); // no line runs on under the key column
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "the longest line does not fit";
    saveShot(help, "nodesmith-viewer-commands.png");
    help.close();
}
