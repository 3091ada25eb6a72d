// Build-time tool: turns the Markdown sources of docs/manual into the files
// the Help menu opens beside the program.
//   kesta-build-manual <manual.md> <tutorial.md> <Kesta.pdf> <KESTA_Tutorial.htm>
// The PDF gets a table of contents with page numbers and a page number on
// every page; each chapter (level-2 heading) starts a new page. The tutorial
// becomes one self-contained HTML file: its pictures are embedded, so it can
// be copied anywhere. Both are written under a temporary name and renamed.
// A QPdfWriter needs a GUI application: the build runs this tool with
// QT_QPA_PLATFORM=offscreen.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int BodyPointSize = 10;
// Screenshots are taken at screen size; in print they are capped to this width
// in inches so that a full-window picture fits the page text width.
constexpr double MaxImageInches = 6.3;

std::optional<QString> ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void Fail(const QString& message)
{
    std::fprintf(stderr, "kesta-build-manual: %s\n", qPrintable(message));
}

QFont BodyFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(BodyPointSize);
    return font;
}

// Loads Markdown with its pictures resolved beside the source file. Returns
// the pictures that could not be read, so that a broken reference fails the
// build instead of leaving a blank in the manual.
QStringList LoadMarkdown(QTextDocument& doc, const QString& path, const QString& text)
{
    doc.setDefaultFont(BodyFont());
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    QStringList missing;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (!QFileInfo(QFileInfo(path).absoluteDir().filePath(name)).isFile())
                missing << name;
        }
    }
    return missing;
}

struct THeading
{
    int level;
    QString text;
    QTextBlock block;
};

QList<THeading> Headings(const QTextDocument& doc, int maxLevel)
{
    QList<THeading> headings;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level >= 2 && level <= maxLevel)
            headings.append({level, block.text(), block});
    }
    return headings;
}

// Caps every picture to the printable width; the layout scales pictures by the
// device resolution, so sizes are set in screen pixels (96 per inch).
void FitImages(QTextDocument& doc)
{
    const double maxWidth = MaxImageInches * 96.0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QUrl url = doc.baseUrl().resolved(QUrl(format.name()));
            const QSize size = QImageReader(url.toLocalFile()).size();
            if (!size.isValid() || size.width() <= maxWidth)
                continue;
            format.setWidth(maxWidth);
            format.setHeight(maxWidth * size.height() / size.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Tables read better with room in their cells and single rules between them.
void FormatTables(QTextDocument& doc, qreal padding)
{
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(padding);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setBorder(qMax<qreal>(1, padding / 2));
        format.setBorderBrush(Qt::gray);
        table->setFormat(format);
    }
}

// The contents go between the introduction and the first chapter; every
// chapter starts a page. Each line is a row of a borderless table whose second
// cell gets the page number from PaginateContents.
QList<QTextTableCell> InsertContents(QTextDocument& doc, const QList<THeading>& headings)
{
    QList<QTextTableCell> pageCells;
    if (headings.isEmpty())
        return pageCells;
    for (const THeading& heading : headings) {
        if (heading.level != 2)
            continue;
        QTextCursor cursor(heading.block);
        QTextBlockFormat format = heading.block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }

    const QTextBlock before = headings.first().block.previous();
    if (!before.isValid())
        return pageCells;
    QTextCursor cursor(before);
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat titleFormat = headings.first().block.blockFormat();
    titleFormat.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    cursor.insertBlock(titleFormat, headings.first().block.charFormat());
    cursor.insertText(u"Contents"_s, headings.first().block.begin().fragment().charFormat());

    QTextTableFormat tableFormat;
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(doc.indentWidth() / 20);
    tableFormat.setCellSpacing(0);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                           QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable* table = cursor.insertTable(int(headings.size()), 2, tableFormat);
    for (int row = 0; row < headings.size(); ++row) {
        const THeading& heading = headings.at(row);
        QTextCharFormat chars;
        chars.setFont(BodyFont());
        chars.setFontWeight(heading.level == 2 ? QFont::Bold : QFont::Normal);
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        QTextBlockFormat indent;
        indent.setLeftMargin((heading.level - 2) * doc.indentWidth());
        indent.setTopMargin(heading.level == 2 ? doc.indentWidth() / 5 : 0);
        title.setBlockFormat(indent);
        title.insertText(heading.text, chars);
        QTextCursor page = table->cellAt(row, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(indent.topMargin());
        page.setBlockFormat(right);
        page.insertText(u"0"_s, chars);
        pageCells.append(table->cellAt(row, 1));
    }
    return pageCells;
}

int PageOf(const QTextDocument& doc, const QTextBlock& block)
{
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    return int(std::floor(rect.top() / doc.pageSize().height())) + 1;
}

// Writes each heading's page into its contents line. Edits lay the document
// out again only in part, which can lose blocks across page breaks, so every
// reading of pages starts from a full layout. The numbers hardly change the
// contents' length: two rounds settle them.
void PaginateContents(QTextDocument& doc, const QList<THeading>& headings,
                      const QList<QTextTableCell>& pageCells)
{
    for (int round = 0; round < 2; ++round) {
        doc.markContentsDirty(0, doc.characterCount());
        QList<int> pages;
        for (const THeading& heading : headings)
            pages.append(PageOf(doc, heading.block));
        for (int i = 0; i < pageCells.size(); ++i) {
            QTextCursor cursor = pageCells.at(i).firstCursorPosition();
            cursor.setPosition(pageCells.at(i).lastCursorPosition().position(),
                               QTextCursor::KeepAnchor);
            cursor.insertText(QString::number(pages.at(i)));
        }
    }
    doc.markContentsDirty(0, doc.characterCount());
}

bool WritePdf(const QString& sourcePath, const QString& output)
{
    const std::optional<QString> text = ReadText(sourcePath);
    if (!text) {
        Fail(u"cannot read "_s + sourcePath);
        return false;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(u"cannot write "_s + output);
        return false;
    }
    QPdfWriter writer(&file);
    writer.setTitle(u"KESTA User Manual"_s);
    writer.setCreator(u"KESTA"_s);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter);

    QTextDocument doc;
    const QStringList missing = LoadMarkdown(doc, sourcePath, *text);
    if (!missing.isEmpty()) {
        Fail(sourcePath + u": missing pictures: "_s + missing.join(u", "_s));
        return false;
    }
    doc.documentLayout()->setPaintDevice(&writer);
    const QRect body = writer.pageLayout().paintRectPixels(writer.resolution());
    const int footer = writer.resolution() / 3;
    doc.setPageSize(QSizeF(body.width(), body.height() - footer));
    doc.setIndentWidth(writer.resolution() / 4.0);
    FitImages(doc);
    FormatTables(doc, writer.resolution() / 80.0);

    const QList<THeading> headings = Headings(doc, 3);
    const QList<QTextTableCell> pageCells = InsertContents(doc, headings);
    PaginateContents(doc, headings, pageCells);

    QPainter painter(&writer);
    QFont footerFont = BodyFont();
    footerFont.setPointSize(8);
    const qreal pageHeight = doc.pageSize().height();
    for (int page = 0; page < doc.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * pageHeight, body.width(), pageHeight);
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::darkGray);
        const QRectF footerRect(0, pageHeight, body.width(), footer);
        if (page > 0) {
            painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignBottom, u"KESTA User Manual"_s);
            painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom,
                             QString::number(page + 1));
        }
    }
    if (!painter.end()) {
        Fail(u"cannot draw "_s + output);
        return false;
    }
    if (!file.commit()) {
        Fail(u"cannot write "_s + output);
        return false;
    }
    return true;
}

QString DataUri(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray format = QImageReader::imageFormat(path);
    const QString mime = format.isEmpty() ? u"application/octet-stream"_s
                                          : u"image/"_s + QString::fromLatin1(format);
    return u"data:"_s + mime + u";base64,"_s + QString::fromLatin1(file.readAll().toBase64());
}

bool WriteTutorial(const QString& sourcePath, const QString& output)
{
    const std::optional<QString> text = ReadText(sourcePath);
    if (!text) {
        Fail(u"cannot read "_s + sourcePath);
        return false;
    }
    QTextDocument doc;
    const QStringList missing = LoadMarkdown(doc, sourcePath, *text);
    if (!missing.isEmpty()) {
        Fail(sourcePath + u": missing pictures: "_s + missing.join(u", "_s));
        return false;
    }
    QString title = u"KESTA Tutorial"_s;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1) {
            title = block.text();
            break;
        }
    }
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    QString html = doc.toHtml();

    // Embed the pictures and let the browser fit them to its window.
    static const QRegularExpression image(uR"re(<img src="([^"]+)")re"_s);
    const QDir folder = QFileInfo(sourcePath).absoluteDir();
    QString embedded;
    qsizetype last = 0;
    for (auto it = image.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString uri = DataUri(folder.filePath(match.captured(1)));
        if (uri.isEmpty()) {
            Fail(u"cannot read picture "_s + match.captured(1));
            return false;
        }
        embedded += html.mid(last, match.capturedStart() - last);
        embedded += u"<img style=\"max-width:100%\" alt=\"\" src=\""_s + uri + u'"';
        last = match.capturedEnd();
    }
    embedded += html.mid(last);
    // A readable column in a wide browser window.
    embedded.replace(u"</style>"_s, u"body { max-width: 52em; margin: 1em auto; padding: 0 1em; "
                                    "line-height: 1.4; }\n</style>"_s);

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(u"cannot write "_s + output);
        return false;
    }
    file.write(embedded.toUtf8());
    if (!file.commit()) {
        Fail(u"cannot write "_s + output);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kesta-build-manual <manual.md> <tutorial.md> <Kesta.pdf> "
                             "<KESTA_Tutorial.htm>\n");
        return 2;
    }
    if (!WritePdf(args.at(1), args.at(3)))
        return 1;
    if (!WriteTutorial(args.at(2), args.at(4)))
        return 1;
    return 0;
}
