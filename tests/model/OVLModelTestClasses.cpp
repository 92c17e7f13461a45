/*
 * Defines the classes declared in the header, one macro line per class with its parent, and the
 * scope object that a test holds while it works with books. The constructor registers three books
 * with the classifier base; Book and Tree then fetch two of them by type from the shared
 * controller.
 */
#include "OVLModelTestClasses.h"

OVL_DEFINE_CLASS(TTestItem, TBaseNameClassifierItem)
OVL_DEFINE_CLASS(TTestBook, TBaseNameClassifier)
OVL_DEFINE_CLASS(TOtherTestBook, TTestBook)
OVL_DEFINE_CLASS(TTestTreeItem, TBaseNameHierarchyClassifierItem)
OVL_DEFINE_CLASS(TTestTreeBook, TBaseNameHierarchyClassifier)
OVL_DEFINE_CLASS(TTestSortedBook, TBaseSortedNameHierarchyClassifier)
OVL_DEFINE_CLASS(TTestGuidItem, TBaseNameClassifierItemWithGuid)
OVL_DEFINE_CLASS(TTestDerivedGuidItem, TBaseNameClassifierItemWithGuid)
OVL_DEFINE_CLASS(TTestDetailItem, TBaseDetailClassifierItem)
OVL_DEFINE_CLASS(TTestDetailBook, TBaseDetailClassifierCore)

TScopedTestBooks::TScopedTestBooks() {
  TBaseClassifier::Register<TTestBook>();
  TBaseClassifier::Register<TOtherTestBook>();
  TBaseClassifier::Register<TTestTreeBook>();
}

// The whole controller is cleared, not just the three books registered above.
TScopedTestBooks::~TScopedTestBooks() { ClassifiersController()->Clear(); }

TTestBook* TScopedTestBooks::Book() const { return ClassifiersController()->Get<TTestBook>(); }

TTestTreeBook* TScopedTestBooks::Tree() const { return ClassifiersController()->Get<TTestTreeBook>(); }
