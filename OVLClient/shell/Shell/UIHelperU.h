#pragma once

// Command sets and the links between toolbar controls and commands.
//
// A command set serves one model class (a reference book, a page model) and every class derived from it
// that has no set of its own. Each screens library registers its sets from its registration function:
//
//   class TOVLVoltageUIHelper final : public TCustomUIHelper {
//     OVL_CLASS(TOVLVoltageUIHelper)
//    public:
//     using TCustomUIHelper::TCustomUIHelper;
//     static TClass PairClass() { return TOVLVoltageClassifier::ClassInfo(); }
//     void BuildCommands(TCustomContextCommandGroup* ARoot, int) override {
//       ARoot->CreateCommand<TOVLCreateCommand>();
//       ARoot->CreateCommand<TOVLDeleteCommand>();
//     }
//   };
//   OVL_DEFINE_CLASS(TOVLVoltageUIHelper, TCustomUIHelper)
//   ...
//   TCustomUIHelper::Register<TOVLVoltageUIHelper>();            // in the library's registration function
//   OVLUIHelperCache()->GetHelperByClass(TOVLVoltageClassifier::ClassInfo())->BuildCommands(root, 2);
//
// One instance per command-set class serves every model class that maps to it; the cache keeps them for
// the whole run. Window thread only.

#include "Common/CommonClassesU.h"
#include "Shell/ContextCommandU.h"

#include <QHash>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

class QObject;

class TCustomUIHelper : public TCustomClassMapItem {
  OVL_CLASS(TCustomUIHelper)
 public:
  // A set bound to an object, or to a class.
  explicit TCustomUIHelper(TObject* ATarget);
  explicit TCustomUIHelper(TClass ATargetClass);

  // The model class the set serves; none for the base, which so never matches.
  static TClass PairClass() { return nullptr; }

  virtual QString GetCaption() const { return {}; }
  virtual bool GetCanUICreate() const { return true; }
  virtual QString GetDescription() const { return {}; }
  virtual QKeySequence GetShortCut() const { return {}; }
  // Adds the set's commands to ARoot; AContext is passed through (the controller passes 2).
  virtual void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext);

  TObject* GetTarget() const { return FTarget; }
  void SetTarget(TObject* AValue) { FTarget = AValue; }
  void SetTargetClass(TClass AValue) { FTargetClass = AValue; }
  // The class of the target when there is one, else the class the set was asked for.
  TClass GetTargetClass() const;

  template <class T>
  static void Register();
  static void Unregister(TClass AHelperClass);
  // A set of that class without a target: raises "Cannot directly create %s".
  [[noreturn]] static void CreateDirectly(TClass AHelperClass);

 protected:
  TObject* FTarget = nullptr;
  TClass FTargetClass = nullptr;
};

// The registry of command-set classes.
class TUIHelperFactory final : public TCustomClassMaps {
  OVL_SINGLETON(TUIHelperFactory)
 public:
  using TCreator = std::function<std::unique_ptr<TCustomUIHelper>(TClass ATargetClass)>;
  void RegisterHelper(TClass AHelperClass, TClass APairClass, TCreator ACreator);
  void UnregisterClass(TClass AClass) override;
  // The set class registered for AClass or its nearest registered ancestor; none when there is none.
  TClass GetHelperByClass(TClass AClass) const { return GetPairClass(AClass); }
  TClass GetHelper(const TObject* AnObject) const;
  std::unique_ptr<TCustomUIHelper> CreateHelper(TClass AHelperClass, TClass ATargetClass) const;

 protected:
  TUIHelperFactory() = default;
  void InitializeInstance() override;

 private:
  QHash<TClass, TCreator> FCreators;
};
TUIHelperFactory* UIHelperFactory();

// The command-set instances of the run, one per set class.
class TUIHelperCache final : public TBaseSingleton {
  OVL_SINGLETON(TUIHelperCache)
 public:
  // The cached instance of the set class that serves AClass, created on first use; -1 when none serves it.
  int IndexOf(TClass AClass);
  TCustomUIHelper* GetHelperByClass(TClass AClass);
  TCustomUIHelper* GetHelper(TObject* AnObject);
  int GetCount() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

 protected:
  TUIHelperCache() = default;
  void FinalizeInstance() override { Clear(); }

 private:
  std::vector<std::unique_ptr<TCustomUIHelper>> FItems;
};
TUIHelperCache* OVLUIHelperCache();

// A toolbar control and the action ID of the command it runs.
class TControlActionLink final {
 public:
  TControlActionLink(QObject* AControl, const QUuid& AnActionID)
      : FActionID(AnActionID), FControl(AControl) {}
  bool ActionIDIs(const QUuid& AnID) const { return FActionID == AnID; }
  bool ControlIs(const QObject* AControl) const { return FControl == AControl; }
  QUuid ActionID() const { return FActionID; }
  QObject* Control() const { return FControl; }

 private:
  QUuid FActionID;
  QPointer<QObject> FControl;
};

// The links of the toolbar built last (the main view's or a modal window's).
class TCommandUIController final : public TBaseSingleton {
  OVL_SINGLETON(TCommandUIController)
 public:
  TControlActionLink* CreateLink(QObject* AControl, const QUuid& AnActionID);
  bool FindLink(const QObject* AControl, int& AnIndex) const;
  bool FindLink(const QUuid& AnActionID, int& AnIndex) const;
  TControlActionLink* GetLinkByControl(const QObject* AControl) const;
  TControlActionLink* GetLinkByActionID(const QUuid& AnActionID) const;
  TControlActionLink* GetLink(int AnIndex) const { return FLinks.at(static_cast<size_t>(AnIndex)).get(); }
  int GetLinkCount() const { return static_cast<int>(FLinks.size()); }
  void DeleteLink(const QUuid& AnActionID);
  void DeleteLink(int AnIndex);
  void ClearLinks();

 protected:
  TCommandUIController() = default;
  void FinalizeInstance() override { ClearLinks(); }

 private:
  std::vector<std::unique_ptr<TControlActionLink>> FLinks;
};
TCommandUIController* AppCommandUIController();

template <class T>
void TCustomUIHelper::Register() {
  static_assert(std::is_base_of_v<TCustomUIHelper, T>);
  UIHelperFactory()->RegisterHelper(T::ClassInfo(), T::PairClass(),
                                    [](TClass ATargetClass) { return std::make_unique<T>(ATargetClass); });
}
