#pragma once

// Two small editors the forms need beside QLineEdit and QComboBox.
//
// TOVLCheckComboBox: a combo box whose items carry check boxes; the list stays open while items are
// ticked and the box shows the ticked texts joined by ";".
//
//   auto* box = new TOVLCheckComboBox(form);
//   box->AddItem(u"ДУ"_s, int(mtDispathersManagement));
//   box->SetChecked(0, true);
//   connect(box, &TOVLCheckComboBox::CheckedChanged, form, &TForm::Apply);
//   for (int i : box->CheckedIndexes()) ... box->ItemData(i) ...
//
// TOVLDateEdit: a date edit that can be empty (QDateEdit cannot). Empty reads as a null QDate; Delete
// or Backspace over the whole text, or "Очистить" in its context menu, empties it. It takes dates from
// 01.01.1900 to 30.12.9999 only.
//
//   auto* date = new TOVLDateEdit(form);
//   date->SetDate({});                        // empty
//   if (date->Date().isNull()) ...

#include <QComboBox>
#include <QDateEdit>
#include <QList>
#include <QStandardItemModel>
#include <QVariant>

class TOVLCheckComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TOVLCheckComboBox(QWidget* AParent = nullptr);

  int AddItem(const QString& AText, const QVariant& AData = {}, bool AChecked = false);
  void ClearItems();
  int Count() const { return count(); }
  QVariant ItemData(int AnIndex) const { return itemData(AnIndex); }
  bool IsChecked(int AnIndex) const;
  void SetChecked(int AnIndex, bool AChecked);
  void SetAllChecked(bool AChecked);
  QList<int> CheckedIndexes() const;
  // The ticked texts joined by the delimiter; the empty text when none is ticked.
  QString DisplayText() const;
  void SetDelimiter(const QString& ADelimiter);
  // Shown when nothing is ticked.
  void SetEmptyText(const QString& AText);

 signals:
  void CheckedChanged();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  QStandardItemModel* FModel;
  QString FDelimiter = QStringLiteral(";");
  QString FEmptyText;
  int FUpdating = 0;
};

class TOVLDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TOVLDateEdit(QWidget* AParent = nullptr);

  // Null when empty.
  QDate Date() const;
  void SetDate(const QDate& ADate);
  bool IsEmpty() const;
  void Clear();

 signals:
  // The date changed; null when it was emptied.
  void DateChanged(const QDate& ADate);

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;

 private:
  // Stands for "empty": the edit shows its blank special text at the minimum date.
  static QDate EmptyDate();
};
