/*
 * Keeps the column layout and sorting of table and tree views, window sizes and edit form widths
 * in an INI file. A restore reads and checks the whole layout before it touches the header, so a
 * rejected section changes nothing; a store rewrites the section from the header's present state.
 * While a TReadOnce lives, successive restores share one parsed file, and each storing method
 * drops that copy first. Grid layouts are opened through the replaceable factory, window sizes and
 * form widths directly as TIniFile. An EIniFileException raised while storing ends as a log line.
 */
#include "platform/widgets/OVLLayoutStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableView>
#include <QTreeView>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString EditFormWidthSection = u"CustomEditValuesFormWidth"_s;

// A function-local static is built at first use, so callers do not depend on the initialization
// order of globals. Empty means the default file.
QString& SettingsFileName() {
  static QString name;
  return name;
}
TDisplaySettingStoreService::TIniFactory& IniFactory() {
  static TDisplaySettingStoreService::TIniFactory factory;
  return factory;
}
TDisplaySettingStoreService::TLog& LogFunction() {
  static TDisplaySettingStoreService::TLog log;
  return log;
}

// The reading a live TDisplaySettingStoreService::TReadOnce serves the grids from.
struct TSharedReading {
  // A flag, not a count: the end of one TReadOnce ends sharing altogether, so only one should live
  // at a time.
  bool Active = false;
  // Decides whether a fresh reading may be kept for the next views; null accepts each one.
  std::function<bool(const TCustomIniFile&)> Reusable;
  // Null until the first restore under a TReadOnce, and again after a store.
  std::unique_ptr<TCustomIniFile> Ini;
  QString FileName;
  TIniFile::TStamp Stamp;
};
TSharedReading& SharedReading() {
  static TSharedReading reading;
  return reading;
}
// Active and Reusable stay as they are, so the next Restore reads the file anew and can share it
// again.
void DropSharedReading() { SharedReading().Ini.reset(); }

QHeaderView* HeaderOf(QAbstractItemView* AView) {
  if (auto* table = qobject_cast<QTableView*>(AView)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<QTreeView*>(AView)) return tree->header();
  return nullptr;
}

// A Width of 0 means "leave the header's width alone"; StoreTo writes it for hidden columns.
struct TColumnLayout {
  int Visual = 0;
  int Width = 0;
  bool Visible = true;
};

struct TLayout {
  std::vector<TColumnLayout> Columns;
  int SortColumn = -1;
  Qt::SortOrder SortOrder = Qt::AscendingOrder;
};

// Empty, non-numeric or overflowing text gives nullopt, so a missing value is told apart from a
// real 0.
std::optional<int> ToInt(const QString& AText) {
  bool ok = false;
  const int value = AText.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// The layout of the section, or the reason it does not fit a header of AColumnCount columns.
std::optional<TLayout> ReadLayout(const TCustomIniFile& AnIni, const QString& AnIdent, int AColumnCount,
                                  QString& AReason) {
  // An absent ColumnCount reads as empty text and is rejected like a wrong one, since stored
  // positions only make sense for the same number of columns.
  const auto count = ToInt(AnIni.ReadString(AnIdent, u"ColumnCount"_s, {}));
  if (!count || *count != AColumnCount) {
    AReason = u"число колонок не совпадает"_s;
    return std::nullopt;
  }
  TLayout layout;
  // Marks visual positions already taken. As each of the N columns needs a distinct position in
  // 0..N-1, an accepted layout is a full permutation, which RestoreFrom relies on when it inverts
  // it.
  std::vector<bool> seen(size_t(AColumnCount), false);
  for (int column = 0; column < AColumnCount; ++column) {
    // The value is "visual,width,visible": "2,120,1" is a shown column at position 2, 120 pixels
    // wide. Any other number of parts rejects the layout.
    const QStringList parts =
        AnIni.ReadString(AnIdent, u"Column"_s + QString::number(column), {}).split(u',');
    const auto visual = parts.size() == 3 ? ToInt(parts[0]) : std::nullopt;
    const auto width = parts.size() == 3 ? ToInt(parts[1]) : std::nullopt;
    const auto visible = parts.size() == 3 ? ToInt(parts[2]) : std::nullopt;
    if (!visual || !width || !visible || *visual < 0 || *visual >= AColumnCount || seen[size_t(*visual)] ||
        *width < 0 || (*visible != 0 && *visible != 1)) {
      AReason = u"не читается колонка "_s + QString::number(column);
      return std::nullopt;
    }
    seen[size_t(*visual)] = true;
    layout.Columns.push_back({*visual, *width, *visible == 1});
  }
  // The defaults let a section without sort keys load as unsorted, while unreadable sort values
  // reject the layout, columns included.
  const auto sortColumn = ToInt(AnIni.ReadString(AnIdent, u"SortColumn"_s, u"-1"_s));
  const auto sortOrder = ToInt(AnIni.ReadString(AnIdent, u"SortOrder"_s, u"0"_s));
  if (!sortColumn || *sortColumn < -1 || *sortColumn >= AColumnCount || !sortOrder ||
      (*sortOrder != 0 && *sortOrder != 1)) {
    AReason = u"не читается сортировка"_s;
    return std::nullopt;
  }
  layout.SortColumn = *sortColumn;
  layout.SortOrder = *sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
  return layout;
}

}  // namespace

QString TDisplaySettingStoreService::GetClientSettingsFileName() {
  if (SettingsFileName().isEmpty())
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"ClientSettings.ini"_s);
  return SettingsFileName();
}

void TDisplaySettingStoreService::SetClientSettingsFileName(const QString& AFileName) {
  SettingsFileName() = AFileName;
}
void TDisplaySettingStoreService::SetIniFactory(TIniFactory AFactory) { IniFactory() = std::move(AFactory); }
void TDisplaySettingStoreService::SetLog(TLog ALog) { LogFunction() = std::move(ALog); }

void TDisplaySettingStoreService::Log(const QString& ALine) {
  if (LogFunction()) LogFunction()(ALine);
}

TDisplaySettingStoreService::TReadOnce::TReadOnce(std::function<bool(const TCustomIniFile&)> AReusable) {
  TSharedReading& reading = SharedReading();
  reading.Active = true;
  reading.Reusable = std::move(AReusable);
  reading.Ini.reset();
}

TDisplaySettingStoreService::TReadOnce::~TReadOnce() {
  TSharedReading& reading = SharedReading();
  reading.Active = false;
  reading.Reusable = nullptr;
  reading.Ini.reset();
}

std::unique_ptr<TCustomIniFile> TDisplaySettingStoreService::OpenClientSettings() {
  // The caller may write through it.
  DropSharedReading();
  return OpenIni();
}

std::unique_ptr<TCustomIniFile> TDisplaySettingStoreService::OpenIni() {
  const QString name = GetClientSettingsFileName();
  if (IniFactory()) return IniFactory()(name);
  return std::make_unique<TIniFile>(name);
}

// A null object adds nothing: owner "Form" and control "Grid" give "FormGrid". If both names are
// empty so is the ident, and RestoreFrom and StoreTo then do nothing.
QString TDisplaySettingStoreService::GetSettingsIdent(const QObject* AOwner, const QObject* AControl) {
  return (AOwner != nullptr ? AOwner->objectName() : QString()) +
         (AControl != nullptr ? AControl->objectName() : QString());
}

void TDisplaySettingStoreService::Restore(QAbstractItemView* AView, const QString& ASettingsIdent) {
  if (HeaderOf(AView) == nullptr) return;
  TSharedReading& reading = SharedReading();
  if (!reading.Active) {
    const auto ini = OpenIni();
    if (ini) RestoreFrom(*ini, AView, ASettingsIdent);
    return;
  }
  // The file's state is taken before it is read: a save in between shows at the next grid.
  const QString name = GetClientSettingsFileName();
  const TIniFile::TStamp stamp = TIniFile::StampOf(name);
  // The shared copy serves only while both the file name and the stamp match; otherwise it is
  // replaced.
  if (!reading.Ini || reading.FileName != name || !(reading.Stamp == stamp)) {
    DropSharedReading();
    auto ini = OpenIni();
    if (!ini) return;
    // A reading the predicate refuses still serves this view but is not kept, so the next Restore
    // opens the file again.
    if (reading.Reusable && !reading.Reusable(*ini)) {
      RestoreFrom(*ini, AView, ASettingsIdent);
      return;
    }
    reading.Ini = std::move(ini);
    reading.FileName = name;
    reading.Stamp = stamp;
  }
  RestoreFrom(*reading.Ini, AView, ASettingsIdent);
}

void TDisplaySettingStoreService::Restore(QAbstractItemView* AView, const QObject* AOwner,
                                          const QObject* AControl) {
  Restore(AView, GetSettingsIdent(AOwner, AControl));
}

void TDisplaySettingStoreService::Store(QAbstractItemView* AView, const QString& ASettingsIdent) {
  if (HeaderOf(AView) == nullptr) return;
  // Dropped before writing, so a later Restore need not rely on the stamp to notice the change.
  DropSharedReading();
  const auto ini = OpenIni();
  if (!ini) return;
  // A plain INI file writes at every value: a full disk fails here already, and a layout is never worth
  // more than a log line (pages store theirs while they are destroyed).
  try {
    StoreTo(*ini, AView, ASettingsIdent);
    ini->UpdateFile();
  } catch (const EIniFileException& error) {
    Log(error.Message());
  }
}

void TDisplaySettingStoreService::Store(QAbstractItemView* AView, const QObject* AOwner,
                                        const QObject* AControl) {
  Store(AView, GetSettingsIdent(AOwner, AControl));
}

void TDisplaySettingStoreService::RestoreFrom(const TCustomIniFile& AnIni, QAbstractItemView* AView,
                                              const QString& ASettingsIdent) {
  QHeaderView* header = HeaderOf(AView);
  // A view with no stored section keeps its present look without a log line; only a section that
  // cannot be used is logged.
  if (header == nullptr || ASettingsIdent.isEmpty() || !AnIni.SectionExists(ASettingsIdent)) return;
  QString reason;
  const std::optional<TLayout> layout = ReadLayout(AnIni, ASettingsIdent, header->count(), reason);
  if (!layout) {
    Log(u"Настройки отображения \""_s + ASettingsIdent + u"\" в "_s + AnIni.FileName() + u" пропущены: "_s +
        reason);
    return;
  }
  // Columns are placed from the left, so each move leaves the columns already placed where they are.
  std::vector<int> byVisual(layout->Columns.size());
  // Turns logical-to-visual into visual-to-logical: columns 0, 1, 2 stored at positions 2, 0, 1
  // give byVisual {1, 2, 0}.
  for (size_t logical = 0; logical < layout->Columns.size(); ++logical)
    byVisual[size_t(layout->Columns[logical].Visual)] = int(logical);
  // The current position is asked for at each step because earlier moves shift the rest. For {1,
  // 2, 0} the order goes 0,1,2 to 1,0,2 to 1,2,0, and the last move changes nothing.
  for (int visual = 0; visual < int(byVisual.size()); ++visual)
    header->moveSection(header->visualIndex(byVisual[size_t(visual)]), visual);
  for (int logical = 0; logical < int(layout->Columns.size()); ++logical) {
    const TColumnLayout& column = layout->Columns[size_t(logical)];
    if (column.Width > 0) header->resizeSection(logical, column.Width);
    header->setSectionHidden(logical, !column.Visible);
  }
  if (layout->SortColumn >= 0) {
    // The model is sorted explicitly, as the indicator alone only draws the mark unless the view
    // has sorting enabled.
    AView->model()->sort(layout->SortColumn, layout->SortOrder);
    header->setSortIndicator(layout->SortColumn, layout->SortOrder);
  } else {
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // In a QSortFilterProxyModel column -1 brings back the source order, undoing a sort made
    // before the restore.
    AView->model()->sort(-1);
  }
}

void TDisplaySettingStoreService::StoreTo(TCustomIniFile& AnIni, QAbstractItemView* AView,
                                          const QString& ASettingsIdent) {
  QHeaderView* header = HeaderOf(AView);
  if (header == nullptr || ASettingsIdent.isEmpty()) return;
  // Without this, going from five columns to three would leave Column3 and Column4 behind.
  AnIni.EraseSection(ASettingsIdent);
  AnIni.WriteInteger(ASettingsIdent, u"ColumnCount"_s, header->count());
  for (int logical = 0; logical < header->count(); ++logical) {
    // A hidden column at position 2 is written as "2,0,0"; its width is not kept.
    const bool hidden = header->isSectionHidden(logical);
    AnIni.WriteString(ASettingsIdent, u"Column"_s + QString::number(logical),
                      QString::number(header->visualIndex(logical)) + u',' +
                          QString::number(hidden ? 0 : header->sectionSize(logical)) + u',' +
                          (hidden ? u'0' : u'1'));
  }
  // A header may hold a sort section without showing it, or one out of range; both are stored as
  // -1 with ascending order, which ReadLayout accepts.
  const int sortColumn = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
  const bool sorted = sortColumn >= 0 && sortColumn < header->count();
  AnIni.WriteInteger(ASettingsIdent, u"SortColumn"_s, sorted ? sortColumn : -1);
  AnIni.WriteInteger(ASettingsIdent, u"SortOrder"_s,
                     sorted && header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
}

bool TDisplaySettingStoreService::RestoreWindowSize(QWidget* AWindow, const QString& AnIdent) {
  const TIniFile ini(GetClientSettingsFileName());
  const int width = ini.ReadInteger(AnIdent, u"Width"_s, 0);
  const int height = ini.ReadInteger(AnIdent, u"Height"_s, 0);
  // Both sizes must be positive; otherwise the window is left untouched and the caller learns that
  // nothing was restored.
  if (width <= 0 || height <= 0) return false;
  AWindow->resize(width, height);
  return true;
}

void TDisplaySettingStoreService::StoreWindowSize(const QWidget* AWindow, const QString& AnIdent) {
  DropSharedReading();
  TIniFile ini(GetClientSettingsFileName());
  try {
    ini.WriteInteger(AnIdent, u"Width"_s, AWindow->width());
    ini.WriteInteger(AnIdent, u"Height"_s, AWindow->height());
  } catch (const EIniFileException& error) {
    Log(error.Message());
  }
}

void TDisplaySettingStoreService::RestoreEditFormWidth(QWidget* AForm, const QString& AFormClassName) {
  const TIniFile ini(GetClientSettingsFileName());
  // The form's own width is the default, so a form with nothing stored keeps its size.
  const int width = ini.ReadInteger(EditFormWidthSection, AFormClassName, AForm->width());
  if (width > 0) AForm->resize(width, AForm->height());
}

void TDisplaySettingStoreService::StoreEditFormWidth(int AWidth, const QString& AFormClassName) {
  DropSharedReading();
  TIniFile ini(GetClientSettingsFileName());
  try {
    ini.WriteInteger(EditFormWidthSection, AFormClassName, AWidth);
  } catch (const EIniFileException& error) {
    Log(error.Message());
  }
}

TOVLEditFormWidthKeeper::TOVLEditFormWidthKeeper(QWidget* AForm, QString AFormClassName)
    : QObject(AForm), FForm(AForm), FFormClassName(std::move(AFormClassName)) {
  TDisplaySettingStoreService::RestoreEditFormWidth(AForm, FFormClassName);
  // Read back after the restore, since the form's size limits may have altered the stored width.
  FWidth = AForm->width();
}

void TOVLEditFormWidthKeeper::SetWidth(int AWidth) {
  // Zero and negative widths are ignored, keeping the last usable one.
  if (AWidth > 0) FWidth = AWidth;
}

TOVLEditFormWidthKeeper::~TOVLEditFormWidthKeeper() {
  // The width comes from FWidth, not from the form: as a child, the keeper can be deleted while
  // the form itself is being destroyed.
  if (FForm != nullptr) TDisplaySettingStoreService::StoreEditFormWidth(FWidth, FFormClassName);
}
