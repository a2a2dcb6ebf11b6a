#pragma once
// The small dialogs of the cursor list window: renaming a column, choosing
// and ordering the columns, and the fonts of the embedded item or of paper.

#include <QDialog>
#include <vector>

#include "document/document.h"
#include "measure/cursor_list.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace pulsor {

// "ｶﾗﾑ名の変更": the clicked column's title, edited.
class CCcListLabelDlg : public QDialog {
  Q_OBJECT

 public:
  CCcListLabelDlg(const std::string& title, QWidget* parent = nullptr);
  std::string title() const;

 private:
  QLineEdit* edit_;
};

// "ｶﾗﾑの並び替え": the columns not displayed on the left, the displayed ones
// on the right in their order.
class CCcSortColumnDlg : public QDialog {
  Q_OBJECT

 public:
  CCcSortColumnDlg(const CursorList& list, QWidget* parent = nullptr);
  std::vector<int32_t> order() const;

 private:
  void Fill(const std::vector<int>& availableSelection, const std::vector<int>& shownSelection);
  static std::vector<int> Selected(const QListWidget* list);

  std::vector<std::string> titles_;
  ColumnOrderEdit edit_;
  QListWidget* available_;
  QListWidget* shown_;
};

// The header and value fonts and the background of the table drawn outside
// the window, as an embedded item or on paper.
class CCcOleStyleDlg : public QDialog {
  Q_OBJECT

 public:
  CCcOleStyleDlg(const char* caption, const ListFont& header, const ListFont& value, int32_t background,
                 QWidget* parent = nullptr);
  ListFont header() const;
  ListFont value() const;
  int32_t background() const { return background_; }

 private:
  struct FontFields {
    QComboBox* face;
    QSpinBox* size;
    QCheckBox* bold;
    QCheckBox* italic;
  };
  FontFields AddFont(QGridLayout* grid, int row, const ListFont& font, const char* prefix);
  static ListFont Read(const FontFields& fields);

  FontFields header_;
  FontFields value_;
  int32_t background_;
  QPushButton* color_;
};

}  // namespace pulsor
