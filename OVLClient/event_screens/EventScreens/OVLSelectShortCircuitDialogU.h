#pragma once

// The modal dialog "Короткие замыкания" of the card editor: edits the editor's short-circuit working
// list on copies and chooses the short circuit of the function card being edited. Only OK (with every
// place filled) hands the copies back:
//
//   TOVLSelectShortCircuitDlg dialog(editor, card, funcCard, &circuits);
//   if (dialog.exec() == QDialog::Accepted) RefreshShortCircuitControls();
//
// Window thread only.

#include "DataSources/OVLShortCircuitDataSourceU.h"

#include <QDialog>

class QAction;
class TOVLGridView;

class TOVLSelectShortCircuitDlg final : public QDialog {
  Q_OBJECT
 public:
  // Card, function card and list are required (std::logic_error). The grid focuses the record of the
  // function card's current short circuit.
  TOVLSelectShortCircuitDlg(QWidget* AnOwner, TOVLEventCard* AnEventCard, TOVLFunctionCard* AFuncCard,
                            TShortCircuitModList* AShortCircuits);
  ~TOVLSelectShortCircuitDlg() override;

  TOVLShortCircuitDataSource* DataSource() const { return FDataSource.get(); }
  TOVLGridView* Grid() const { return FGrid; }
  QAction* CreateAction() const { return FCreateAction; }
  QAction* DeleteAction() const { return FDeleteAction; }

  // "Создать" and "Удалить" of the toolbar.
  void CreateRecord();
  void DeleteRecord();

  // OK: the data source's checks and hand-over; the dialog stays open when they refuse.
  void accept() override;

 protected:
  void showEvent(QShowEvent* AnEvent) override;

 private:
  TOVLFunctionCard* FFuncCard;
  std::unique_ptr<TOVLShortCircuitDataSource> FDataSource;
  TOVLGridView* FGrid = nullptr;
  QAction* FCreateAction = nullptr;
  QAction* FDeleteAction = nullptr;
};
