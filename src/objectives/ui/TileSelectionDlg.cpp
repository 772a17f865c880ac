/*
 * Shows a 5 by 5 grid of TileSquare widgets for picking background tiles; TileSelectionModel holds
 * the layout and does the work. A left or right press on a square emits clicked(row, column,
 * right), which the dialog passes to clickSquare and so to the model. After a change the dialog
 * repaints every square from the model's pictures. Clear and Load by Script refresh the squares;
 * Accept calls the model's accept before closing as accepted, while Cancel rejects without calling
 * the model.
 */
#include "objectives/ui/TileSelectionDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

// Returns a null image when a dimension is zero or negative or the pixel buffer holds fewer than
// width times height bytes.
QImage tileImage(const PcxImage& p) {
    if (p.width <= 0 || p.height <= 0 || p.pixels.size() < std::size_t(p.width) * std::size_t(p.height))
        return {};
    QImage image(p.width, p.height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    // The palette is read as 256 RGB triples, three bytes per colour index.
    for (int i = 0; i < 256; ++i)
        colours.push_back(qRgb(p.palette[std::size_t(3 * i)], p.palette[std::size_t(3 * i + 1)],
                               p.palette[std::size_t(3 * i + 2)]));
    image.setColorTable(colours);
    // Rows are copied one by one because QImage pads each scan line to four bytes: a width of 10
    // gives 12-byte lines, so one block copy would shift every row after the first.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.pixels.data() + std::size_t(y) * std::size_t(p.width), p.width, image.scanLine(y));
    return image;
}

TileSquare::TileSquare(int row, int column, int side, QWidget* parent)
    : QWidget(parent), row_(row), column_(column) {
    setFixedSize(side, side);
    // Row 2, column 3 is named "Square23".
    setObjectName(QString("Square%1%2").arg(row).arg(column));
}

void TileSquare::setPicture(const std::shared_ptr<const PcxImage>& picture) {
    // A null picture clears the image, leaving only the white square and its border.
    image_ = picture ? tileImage(*picture) : QImage();
    update();
}

void TileSquare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image_.isNull()) p.drawImage(rect(), image_);
    p.setPen(Qt::black);
    // The rectangle shrinks by one pixel on the right and bottom so the whole border is drawn
    // inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TileSquare::mousePressEvent(QMouseEvent* e) {
    // Only left and right presses are passed on; the flag tells the dialog which one it was.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        Q_EMIT clicked(row_, column_, e->button() == Qt::RightButton);
}

TileSelectionDlg::TileSelectionDlg(SettingsStore& store, const std::string& startFolder, Ui& ui, bool large,
                                   QWidget* parent)
    : QDialog(parent), model_(store, startFolder), ui_(ui) {
    setObjectName(large ? "TileSelectionDlg" : "800TileSelectionDlg");
    setWindowTitle(kTileDialogTitle);
    setModal(true);
    // Squares are 96 pixels wide in the large layout and 64 in the small one.
    const int side = large ? 96 : 64;
    auto* top = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Numbered 1 ... 5 along every edge.
    for (int i = 0; i < 5; ++i) {
        // Row 0 and row 6 hold the column numbers, column 0 and column 6 the row numbers, around
        // the squares in rows and columns 1 to 5.
        for (auto [r, c] :
             {std::pair{0, i + 1}, std::pair{6, i + 1}, std::pair{i + 1, 0}, std::pair{i + 1, 6}}) {
            auto* n = new QLabel(QString::number(i + 1), this);
            n->setAlignment(Qt::AlignCenter);
            grid->addWidget(n, r, c);
        }
    }
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            auto* s = new TileSquare(row, column, side, this);
            squares_[std::size_t(row)][std::size_t(column)] = s;
            // The grid position is one more than the square's row and column, because of the
            // number labels around it.
            grid->addWidget(s, row + 1, column + 1);
            connect(s, &TileSquare::clicked, this, &TileSelectionDlg::clickSquare);
        }
    top->addLayout(grid);

    auto* side_ = new QVBoxLayout;
    for (const char* text : {kTileHelpPlace, kTileHelpOneTile, kTileHelpMove, kTileHelpRightClick,
                             "A tile already in the square moved to swaps places with the moved tile."}) {
        auto* help = new QLabel(text, this);
        help->setWordWrap(true);
        help->setMaximumWidth(large ? 320 : 240);
        side_->addWidget(help);
    }
    auto* buttons = new QGridLayout;
    int k = 0;
    for (const char* c :
         {"Move Tile", "Delete Tile", "Clear", "Save to Script", "Load by Script", "Accept", "Cancel"}) {
        auto* b = new QPushButton(c, this);
        b->setAutoDefault(false);
        buttons_[c] = b;
        // Two buttons per row: the seven buttons fill rows 0 to 3, and Cancel sits alone at row 3,
        // column 0.
        buttons->addWidget(b, k / 2, k % 2);
        ++k;
    }
    side_->addLayout(buttons);
    side_->addStretch();
    top->addLayout(side_);

    // Move and delete only put the model into that mode; the squares change on the next click.
    connect(button("Move Tile"), &QPushButton::clicked, this, [this] { model_.startMove(); });
    connect(button("Delete Tile"), &QPushButton::clicked, this, [this] { model_.startDelete(); });
    connect(button("Clear"), &QPushButton::clicked, this, [this] {
        model_.clear();
        showSquares();
    });
    connect(button("Save to Script"), &QPushButton::clicked, this, [this] { model_.saveScript(ui_); });
    connect(button("Load by Script"), &QPushButton::clicked, this, [this] {
        model_.loadScript(ui_);
        showSquares();
    });
    connect(button("Accept"), &QPushButton::clicked, this, [this] {
        model_.accept();
        accept();
    });
    // Cancel closes without calling the model, so the model's accept never runs.
    connect(button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    showSquares();
}

QPushButton* TileSelectionDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void TileSelectionDlg::clickSquare(int row, int column, bool right) {
    // A right click goes to the model without repainting the squares.
    if (right)
        model_.rightClick(row, column);
    else if (model_.click(row, column, ui_))
        showSquares();
}

// Every one of the 25 squares takes its picture from the model, so a square with no tile goes
// blank.
void TileSelectionDlg::showSquares() {
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            square(row, column)->setPicture(model_.pictures().at(row, column));
}

} // namespace ns
