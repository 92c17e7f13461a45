#pragma once

// Layouts of grids and tree lists (column order, widths, visibility, sorting) and widths of edit-values
// forms, kept in ClientSettings.ini in the program folder. The client binds the file name, the INI
// class that reads and writes it (its locked in-memory file) and its log at start-up:
//
//   TDisplaySettingStoreService::SetClientSettingsFileName(programFolder + u"ClientSettings.ini"_s);
//   TDisplaySettingStoreService::SetIniFactory([](const QString& AFile) { return OpenLockedIni(AFile); });
//   TDisplaySettingStoreService::SetLog([](const QString& ALine) { AppLog(ALine); });
//
//   TDisplaySettingStoreService::Restore(grid, page->objectName());      // page create hook
//   TDisplaySettingStoreService::Store(grid, page->objectName());        // page destroy hook
//   auto* keeper = new TOVLEditFormWidthKeeper(form, u"TOVLEnergyObjectEditValuesForm"_s);  // restored
//   keeper->SetWidth(360);                                   // the user sized it; stored when form dies
//
// One layout is one section named by its ident. A section that does not fit the view (another column
// count, a number that does not read) is ignored with a log line; restoring never fails.

#include "platform/ini/OVLIniFiles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractItemView;

class TDisplaySettingStoreService final {
 public:
  using TIniFactory = std::function<std::unique_ptr<TCustomIniFile>(const QString& AFileName)>;
  using TLog = std::function<void(const QString& ALine)>;

  static QString GetClientSettingsFileName();
  static void SetClientSettingsFileName(const QString& AFileName);
  // Null goes back to the plain INI file.
  static void SetIniFactory(TIniFactory AFactory);
  static void SetLog(TLog ALog);

  // The settings file through the bound INI class, for layouts kept in a form of their own.
  static std::unique_ptr<TCustomIniFile> OpenClientSettings();

  // While one lives, grid layouts are restored from one reading of the file, read again only when the
  // file is no longer the one read (another client saved it) and never
  // kept when AReusable says the reading is not the whole file (its lock was given up). Any write
  // through this service drops the reading. For many grids made at once, on the thread that made it.
  class TReadOnce final {
   public:
    explicit TReadOnce(std::function<bool(const TCustomIniFile&)> AReusable);
    ~TReadOnce();
    TReadOnce(const TReadOnce&) = delete;
    TReadOnce& operator=(const TReadOnce&) = delete;
  };

  // The owner's name directly followed by the control's name; the control's name alone without owner.
  static QString GetSettingsIdent(const QObject* AOwner, const QObject* AControl);

  // Grid views (QTableView) and tree lists (QTreeView); other views are left alone.
  static void Restore(QAbstractItemView* AView, const QString& ASettingsIdent);
  static void Restore(QAbstractItemView* AView, const QObject* AOwner, const QObject* AControl);
  static void Store(QAbstractItemView* AView, const QString& ASettingsIdent);
  static void Store(QAbstractItemView* AView, const QObject* AOwner, const QObject* AControl);
  // The same on an INI file the caller holds (Store writes, the caller saves).
  static void RestoreFrom(const TCustomIniFile& AnIni, QAbstractItemView* AView,
                          const QString& ASettingsIdent);
  static void StoreTo(TCustomIniFile& AnIni, QAbstractItemView* AView, const QString& ASettingsIdent);

  // Section AnIdent, keys "Width" and "Height": the size a resizable window was left at. Restore answers
  // false (and leaves the window alone) while nothing usable is stored.
  static bool RestoreWindowSize(QWidget* AWindow, const QString& AnIdent);
  static void StoreWindowSize(const QWidget* AWindow, const QString& AnIdent);

  // Section "CustomEditValuesFormWidth", key = the form's class name, value = width in pixels.
  static void RestoreEditFormWidth(QWidget* AForm, const QString& AFormClassName);
  static void StoreEditFormWidth(int AWidth, const QString& AFormClassName);

 private:
  static std::unique_ptr<TCustomIniFile> OpenIni();
  static void Log(const QString& ALine);
};

// Restores the form's width when it is made (its current width is the design width when nothing is
// stored) and stores the kept width when the form is destroyed. The kept width is the restored one until
// the user sizes the form's panel (SetWidth): a form squeezed by a smaller window around it keeps what the
// user chose. A child of the form.
class TOVLEditFormWidthKeeper final : public QObject {
  Q_OBJECT
 public:
  TOVLEditFormWidthKeeper(QWidget* AForm, QString AFormClassName);
  ~TOVLEditFormWidthKeeper() override;
  int Width() const { return FWidth; }
  void SetWidth(int AWidth);

 private:
  QPointer<QWidget> FForm;
  QString FFormClassName;
  int FWidth;
};
