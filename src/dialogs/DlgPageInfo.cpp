/*
 * Provides two page-information windows, chosen by menu text in MakePageInfoDialog. The histories
 * window lists the undo captions of the active page after a leading none row. Its Execute button
 * moves through the history by the difference between the chosen row and the current one, and
 * another button sends the steps to the host as a batch script. The properties window is modal and
 * fills a text editor with the image's size, memory, colour profile and picture count. When the
 * image library is loaded it adds the metadata sections.
 */
#include "dialogs/DlgPageInfo.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sstream>

#include "dialogs/DialogHost.h"
#include "io/FreeHdr.h"
#include "io/Metadata.h"
#include "io/MetadataIo.h"
#include "process/ColourProfile.h"
#include "script/HistoryScript.h"
#include "widgets/DarkLook.h"

namespace {

// Sizes in unscaled pixels, passed through Scaled.
constexpr int ListHeight = 200, TextHeight = 250, PropertiesWidth = 500;
constexpr int CommentModel = 0, IptcModel = 6;

TPageData* Page() { return DialogHost() ? DialogHost()->ActivePageData() : nullptr; }

// A text reading Image gives "--- Image ---".
std::string Heading(TTextId text) { return std::string("--- ") + Text(text) + " ---"; }

class TFrmHistories : public TFrmCustomDlg {
 public:
  TFrmHistories() : TFrmCustomDlg("Histories") {
    setWindowTitle(Text(txHistories));
    list = AddListBox(Scaled(ListHeight), 0);
    AddStandardButtons(true, true);
    SetOkAction(Text(txExecute), [this] { Execute(); });
    CancelButton()->setText(Text(txClose));
    // A third button, which LayoutButtons places at the left of the button row.
    scriptButton = new QPushButton(Text(txToBatchScript), this);
    scriptButton->setObjectName("ToBatchScript");
    scriptButton->resize(scriptButton->sizeHint());
    MarkAsButton(scriptButton);
    connect(scriptButton, &QPushButton::clicked, this, [this] { WriteScript(); });
    FinishConstruction();
  }

 protected:
  void InitDialog() override {
    list->clear();
    // Row 0 stands for the state before any step, so row i is step i-1; undo position 2 selects
    // row 3.
    list->addItem(QString("<%1>").arg(Text(txNone)));
    const TPageData* page = Page();
    current = 0;
    if (page) {
      std::istringstream captions(page->UndoList.Captions());
      // The captions arrive as one string separated by carriage returns.
      for (std::string caption; std::getline(captions, caption, '\r');) list->addItem(QString::fromStdString(caption));
      current = page->UndoList.Position() + 1;
    }
    list->setCurrentRow(current);
    EnableExecute();
  }
  void ParamChanged(QWidget*) override { EnableExecute(); }
  void FocusFirstControl() override { list->setFocus(); }
  // At the left of the row of "Execute" and "Close".
  void LayoutButtons() override {
    TFrmCustomDlg::LayoutButtons();
    scriptButton->move(LeftMargin(), OkButton()->y());
  }

 private:
  // Execute is enabled for any selected row other than the current state.
  void EnableExecute() { OkButton()->setEnabled(list->currentRow() >= 0 && list->currentRow() != current); }
  // The window stays: the history moves to the chosen line by undoing or redoing.
  void Execute() {
    const int selected = list->currentRow();
    if (selected < 0 || selected == current || !DialogHost()) return;
    // Moves by the row difference, so going from row 3 to row 1 passes -2.
    DialogHost()->MoveInHistory(selected - current);
    // current follows the move so the list stays right without reloading.
    current = selected;
    EnableExecute();
  }
  // The script of the steps up to the current one, in the batch script window; the status bar
  // says which steps it could not take.
  void WriteScript() {
    const TPageData* page = Page();
    if (!page || !DialogHost()) return;
    // An unsaved page passes an empty name.
    const THistoryScript script = HistoryScript(page->UndoList, page->HasFile ? page->Name : std::string());
    const std::string leftOut = LeftOutList(script);
    // The status text is empty when every step could be taken.
    DialogHost()->ShowBatchScript(script.Text, leftOut.empty() ? "" : FormatText(Text(txCannotRepeat), leftOut));
  }

  QListWidget* list;
  QPushButton* scriptButton;
  int current = 0;
};

class TFrmImageProperties : public TFrmCustomDlg {
 public:
  TFrmImageProperties() : TFrmCustomDlg("ImageProperties") {
    setWindowTitle(Text(txProperties));
    // Shown modally, so ShowDialog returns only when it closes.
    SetShowMode(smModal);
    SetClientWidth(Scaled(PropertiesWidth));
    text = AddTextEditor(Scaled(TextHeight), true, true, 0);
    AddStandardButtons(true, false);
    FinishConstruction();
  }

 protected:
  void InitDialog() override {
    text->clear();
    if (const TPageData* page = Page()) text->setPlainText(QString::fromStdString(Describe(*page)));
  }
  void FocusFirstControl() override { OkButton()->setFocus(); }

 private:
  static std::string Describe(const TPageData& page) {
    const THdrImage& image = page.Image;
    std::string lines = Heading(txImage) + "\n";
    lines += std::string(Text(txSizeInPixelsMemory)) + "=" + std::to_string(image.Width()) + " x " +
             std::to_string(image.Height()) + " [" + SizeText(image.MemorySize(), false) + "]\n";
    lines += std::string(Text(txHistories)) + "=" + SizeText(page.UndoList.MemorySize(), false) + "\n";
    lines += std::string(Text(txColourProfile)) + "=" + ProfileText(page.IccProfile) + "\n";
    if (page.PictureCount > 1)
      lines += std::string(Text(txPicturesInFile)) + "=" + std::to_string(page.PictureCount) + "\n";
    // Without the image library, only the image, history, profile and picture-count lines are
    // listed.
    if (!IsImageLibraryLoaded()) return lines;
    const TMetadataList& metadata = page.Metadata;
    lines += std::string(Text(txMetadata)) + "=" + SizeText(MetadataMemorySize(metadata), false) + "\n";
    if (HasModel(metadata, CommentModel)) lines += "\n" + Heading(txComment) + "\n" + GetComment(metadata) + "\n";
    if (HasExif(metadata)) lines += "\n" + Heading(txEXIF) + "\n" + ModelLines(metadata, {1, 2, 3, 4, 5});
    if (HasModel(metadata, IptcModel)) lines += "\n" + Heading(txIPTC) + "\n" + ModelLines(metadata, {IptcModel});
    // Only the size of the first XMP entry is shown, not its content.
    if (const int xmp = FirstOfModel(metadata, mdXmp); xmp >= 0)
      lines += std::string(Text(txXmpPacket)) + "=" + SizeText(std::int64_t(metadata[std::size_t(xmp)].Value.size()), false) + "\n";
    return lines;
  }
  // "Adobe RGB (1998) (RGB, 560 bytes)", and whether the view can use it.
  static std::string ProfileText(const TProfileBytes& profile) {
    // An empty profile reads as no profile.
    if (profile.empty()) return Text(txNoProfile);
    const TProfileDescription about = DescribeProfile(profile);
    std::string text = about.description.empty() ? "?" : about.description;
    text += " (" + (about.colourSpace.empty() ? std::string("?") : about.colourSpace) + ", " +
            SizeText(std::int64_t(profile.size()), false) + ")";
    // A profile that is not RGB gets a note that it is not for display.
    return about.rgb ? text : text + ", " + Text(txNotForDisplay);
  }
  static std::string ModelLines(const TMetadataList& metadata, std::initializer_list<int> models) {
    std::vector<std::string> lines;
    // The lines of all requested models are gathered in the given order, then joined one per line.
    for (int model : models) MetadataLines(metadata, model, lines, false);
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
  }

  QPlainTextEdit* text;
};

}  // namespace

std::unique_ptr<TFrmCustomDlg> MakePageInfoDialog(TTextId command) {
  switch (command) {
    // Each call builds a new window; other commands give null.
    case txHistories: return std::make_unique<TFrmHistories>();
    case txProperties: return std::make_unique<TFrmImageProperties>();
    default: return nullptr;
  }
}
