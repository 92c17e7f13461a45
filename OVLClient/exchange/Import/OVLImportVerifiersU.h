#pragma once

// Verification of import items: for each object read from a file, its stored counterpart among the books
// in memory, and how the two relate, as the item's status with its message. One verifier per class.
//
//   OVLRegisterImportVerifiers();                        // once at start
//   OVLImportVerifiersController()->DoVerify(item);      // status, counterpart, messages, child items
//
// Window thread only, but for the comparison half of a verifier that splits (VerifiesApart).

#include "Common/CommonClassesU.h"
#include "Import/OVLImportItemU.h"

#include <QHash>

#include <memory>

class TOVLCustomObjectVerifier {
 public:
  virtual ~TOVLCustomObjectVerifier() = default;
  virtual TClass VerifiedClass() const = 0;
  virtual void DoVerify(TOVLImportItem& AnItem) const = 0;
  // A verifier whose comparison reads nothing but the item, the counterpart and the objects they refer
  // to splits in two: the counterpart is found on the window thread, the rest (VerifyWith, the same as
  // DoVerify) may run on another thread while nothing those objects are changes.
  virtual bool VerifiesApart() const { return false; }
  virtual TObject* FindCounterpart(const TOVLImportItem&) const { return nullptr; }
  virtual void VerifyWith(TOVLImportItem& AnItem, TObject*) const { DoVerify(AnItem); }

  // Stores the status and adds its message; istNotExist also clears the counterpart.
  static void SetStatus(TOVLImportItem& AnItem, TOVLImportObjectStatus AStatus);
  template <class T>
  static void Register();
};

class TOVLImportVerifiersController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLImportVerifiersController)
 public:
  void RegisterVerifier(std::unique_ptr<TOVLCustomObjectVerifier> AVerifier);
  // The verifier of exactly that class; null when none.
  const TOVLCustomObjectVerifier* GetVerifierForClass(TClass AClass) const;
  const TOVLCustomObjectVerifier* GetVerifierForObject(const TObject* AnObject) const;
  // Verifies the item by its import object's verifier; an item of another class is left as it is.
  void DoVerify(TOVLImportItem& AnItem) const;

 protected:
  TOVLImportVerifiersController() = default;
  void FinalizeInstance() override { FVerifiers.clear(); }

 private:
  QHash<TClass, std::shared_ptr<TOVLCustomObjectVerifier>> FVerifiers;
};

TOVLImportVerifiersController* OVLImportVerifiersController();

template <class T>
void TOVLCustomObjectVerifier::Register() {
  OVLImportVerifiersController()->RegisterVerifier(std::make_unique<T>());
}

// Registers the 23 verifiers in their order. Called once at start.
void OVLRegisterImportVerifiers();
