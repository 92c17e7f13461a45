/*
 * Describes a small object model by hand and checks what the property registry, the value
 * formatter and the list-to-tree converter make of it. The ClassInfo functions list properties
 * with their accessors and storage attributes; the tests then find a property by name and read,
 * write, iterate or format through it without touching the member directly. The expected lists
 * depend on the order of the declarations in those functions, so adding or moving a property there
 * changes several tests. The converter tests at the end stand apart and build their own elements.
 */
#include "Common/ListToTreeConverterU.h"
#include "Common/OVLClassInfoU.h"
#include "Common/OVLRttiFunctionsU.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The order counts: the names given to EnumNames match these values by position, so Blue is 2.
enum class TColour { Red, Green, Blue };

class TNote;

// A small mapped hierarchy: TOwnerBase <- TOwner, and TNote which names TOwner (and the reverse).
class TOwnerBase : public TObject {
  OVL_CLASS(TOwnerBase)
 public:
  int GetID() const { return FID; }
  void SetID(int AValue) { FID = AValue; }
  QString GetTitle() const { return FTitle; }
  void SetTitle(const QString& AValue) { FTitle = AValue; }

 private:
  // Private, so the registry can reach it only through the getter and setter named in the
  // description.
  int FID = 0;
  QString FTitle;
};

class TOwner final : public TOwnerBase {
  OVL_CLASS(TOwner)
 public:
  // Values of every kind the registry knows.
  qint64 FBig = 0;
  bool FFlag = false;
  TColour FColour = TColour::Red;
  double FRatio = 0;
  // Same type as FMoment; only AsDate in the description makes this one a date without time.
  TDateTime FDay;
  TDateTime FMoment;
  QUuid FGuid;
  QByteArray FBlob;
  QVariant FAny;
  TNote* FNote = nullptr;
  // Filled through AddNote alone; the registry sees nothing but the number of entries, through
  // LinkedCount.
  std::vector<TNote*> FLinked;
  // Separate storage from FTitle of the base, so a write through the wrong Title property shows
  // up.
  QString FTitle2;  // redeclared "Title"
  int LinkedCount() const { return static_cast<int>(FLinked.size()); }
  void AddNote(TNote* ANote) { FLinked.push_back(ANote); }
};

// IStringable is what lets the formatter turn a referenced note into text; TPlain lacks it and
// formats as empty.
class TNote final : public TObject, public IStringable {
  OVL_CLASS(TNote)
 public:
  QString ConvertToString() const override { return FText; }
  TOwner* FOwner = nullptr;
  QString FText;
};

// Has no properties and no attributes, and serves as the wrong class in the type checks.
class TPlain final : public TObject {
  OVL_CLASS(TPlain)
};

}  // namespace

TClass TOwnerBase::ClassInfo() {
  // A function-local static is built once on first use, and its address is the identity of the
  // class that the tests compare.
  static const TClassInfo info =
      TClassInfo::Describe<TOwnerBase>(u"TOwnerBase"_s, TObject::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(u"OwnerBase"_s);
        // Two attributes name a column. The first one decides, so the column is "ID" and "Other"
        // is ignored; swapping the calls would change the mapping.
        c.Property(u"ID"_s, &TOwnerBase::GetID, &TOwnerBase::SetID)
            .IdentProperty(u"ID"_s)
            .PropertyMapping(u"Other"_s);
        c.Property(u"Title"_s, &TOwnerBase::GetTitle, &TOwnerBase::SetTitle).PropertyMapping(u"Title"_s);
      });
  return &info;
}

TClass TOwner::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<
      TOwner>(u"TOwner"_s, TOwnerBase::ClassInfo(), [](auto& c) {
    // Gives the class its own table name; the "OwnerBase" of the base is not added to it.
    c.ClassifierItemDALSupport(u"Owner"_s);
    c.Property(u"Big"_s, &TOwner::FBig, &TOwner::FBig);
    // Two attributes on one property, which is why the iteration test meets Flag twice.
    c.Property(u"Flag"_s, &TOwner::FFlag, &TOwner::FFlag).PropertyMapping(u"Flag"_s).UndoField();
    // The names allow a value to be set as text ("Blue" is stored as 2) and to be shown as text (1
    // gives "Green"). They do not count as an attribute.
    c.Property(u"Colour"_s, &TOwner::FColour, &TOwner::FColour).EnumNames({u"Red"_s, u"Green"_s, u"Blue"_s});
    c.Property(u"Ratio"_s, &TOwner::FRatio, &TOwner::FRatio);
    // Changes the kind to Date, so the formatter leaves out the time. Like the enumeration names,
    // this adds no attribute.
    c.Property(u"Day"_s, &TOwner::FDay, &TOwner::FDay).AsDate();
    c.Property(u"Moment"_s, &TOwner::FMoment, &TOwner::FMoment);
    c.Property(u"Guid"_s, &TOwner::FGuid, &TOwner::FGuid);
    c.Property(u"Blob"_s, &TOwner::FBlob, &TOwner::FBlob).OnDemand();
    c.Property(u"Any"_s, &TOwner::FAny, &TOwner::FAny);
    // TNote's description names TOwner in turn. Resolving the class right here could re-enter this
    // initialisation while it is still running, so ValueClass does it when asked.
    c.Property(u"Note"_s, &TOwner::FNote, &TOwner::FNote).ForeignPropertyDALSupport(u"NoteID"_s);
    // Only a getter is given, so the property is read-only. Links are added through AddNote, which
    // the attribute reaches by way of AddProc with a type check.
    c.Property(u"LinkedCount"_s, &TOwner::LinkedCount)
        .ClassifierLinkDalSupport(u"Owner_Note"_s, u"OwnerID"_s, u"NoteID"_s, u"AddNote"_s, &TOwner::AddNote);
    // Redeclares the Title of the base with its own field and column; lookups on TOwner find this
    // one, lookups on TOwnerBase the other.
    c.Property(u"Title"_s, &TOwner::FTitle2, &TOwner::FTitle2).PropertyMapping(u"Caption"_s);
  });
  return &info;
}

TClass TNote::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TNote>(u"TNote"_s, TObject::ClassInfo(), [](auto& c) {
    c.Property(u"Owner"_s, &TNote::FOwner, &TNote::FOwner).ForeignPropertyDALSupport(u"OwnerID"_s);
  });
  return &info;
}

OVL_DEFINE_CLASS(TPlain, TObject)

namespace {

// Keeps the order of Properties(), which is itself part of what is tested.
QStringList Names(TClass AClass) {
  QStringList names;
  for (const TPropertyInfo* p : AClass->Properties()) names.append(p->Name());
  return names;
}

}  // namespace

// TOwner lists its own twelve properties and then ID from the base. The base Title is left out
// because a property of that name has already been declared.
TEST(MetadataRegistry, OwnPropertiesFirstThenBaseAndRedeclarationHides) {
  EXPECT_EQ(Names(TOwner::ClassInfo()),
            (QStringList{u"Big"_s, u"Flag"_s, u"Colour"_s, u"Ratio"_s, u"Day"_s, u"Moment"_s, u"Guid"_s,
                         u"Blob"_s, u"Any"_s, u"Note"_s, u"LinkedCount"_s, u"Title"_s, u"ID"_s}));
  EXPECT_EQ(TOwner::ClassInfo()->FindProperty(u"Title"_s)->ColumnName(), u"Caption"_s);
  EXPECT_EQ(TOwner::ClassInfo()->FindProperty(u"ID"_s)->DeclaringClass(), TOwnerBase::ClassInfo());
  EXPECT_EQ(TOwner::ClassInfo()->FindProperty(u"Missing"_s), nullptr);
  EXPECT_TRUE(Names(TPlain::ClassInfo()).isEmpty());
}

TEST(MetadataRegistry, FirstMappingAttributeDecidesAndClassAttributesAreOwn) {
  const TPropertyInfo* id = TOwner::ClassInfo()->FindProperty(u"ID"_s);
  EXPECT_EQ(id->ColumnName(), u"ID"_s);
  EXPECT_TRUE(id->IsIdent());
  // Both column attributes stay on the property although only the first decides the column.
  ASSERT_EQ(id->Attributes().size(), 2u);
  EXPECT_EQ(id->Attributes()[1].Kind, TOVLAttributeKind::PropertyMapping);
  EXPECT_EQ(TOwner::ClassInfo()->FindProperty(u"Big"_s)->MappingAttribute(), nullptr);
  // Class attributes are not inherited: each mapped class names its own table.
  EXPECT_EQ(TOwner::ClassInfo()->Attributes().size(), 1u);
  EXPECT_EQ(TOwner::ClassInfo()->FindAttribute(TOVLAttributeKind::ClassifierItemDALSupport)->TableName,
            u"Owner"_s);
  EXPECT_EQ(TPlain::ClassInfo()->FindAttribute(TOVLAttributeKind::ClassifierItemDALSupport), nullptr);
}

// Sets each value through the registry on a fresh owner and reads it back. Value and Expected
// differ where the setter converts: the text "Blue" comes back as 2, the number 45000.0 as a
// TDateTime, a GUID text as a QUuid, and a QVariant without a value as the empty value of the
// kind. The Int64 case uses 2 to the power 40, which would not survive a 32-bit step.
TEST(MetadataRegistry, TypedAccessRoundTripsEveryKind) {
  const QUuid guid = QUuid::createUuid();
  struct TCase {
    const char16_t* Property;
    TPropertyKind Kind;
    QVariant Value;
    QVariant Expected;  // what GetValue answers afterwards
  };
  const std::vector<TCase> cases = {
      {u"ID", TPropertyKind::Integer, 7, 7},
      {u"Big", TPropertyKind::Int64, qint64(1) << 40, qint64(1) << 40},
      {u"Flag", TPropertyKind::Boolean, true, true},
      {u"Colour", TPropertyKind::Enumeration, u"Blue"_s, 2},
      {u"Colour", TPropertyKind::Enumeration, 1, 1},
      {u"Ratio", TPropertyKind::Float, 0.25, 0.25},
      {u"Day", TPropertyKind::Date, 45000.0, QVariant::fromValue(TDateTime(45000))},
      {u"Moment", TPropertyKind::DateTime, QVariant::fromValue(TDateTime(45000.5)),
       QVariant::fromValue(TDateTime(45000.5))},
      {u"Guid", TPropertyKind::Guid, guid.toString(), QVariant::fromValue(guid)},
      {u"Blob", TPropertyKind::Blob, QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2)},
      {u"Any", TPropertyKind::Variant, u"x"_s, u"x"_s},
      {u"Title", TPropertyKind::String, u"кВ"_s, u"кВ"_s},
      {u"Title", TPropertyKind::String, QVariant(), u""_s},  // no value: empty
      {u"Ratio", TPropertyKind::Float, QVariant(), 0.0},
  };
  for (const TCase& c : cases) {
    // A new object per case, because several cases write the same property.
    TOwner owner;
    const TPropertyInfo* p = TOwner::ClassInfo()->FindProperty(QString::fromUtf16(c.Property));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), c.Kind) << p->Name().toStdString();
    p->SetValue(&owner, c.Value);
    EXPECT_EQ(p->GetValue(&owner), c.Expected) << p->Name().toStdString();
  }
}

// Writes through the typed setters and reads the members directly, so a mistake in GetValue cannot
// hide one in a setter.
TEST(MetadataRegistry, TypedSettersExistForPlainKindsAndWriteThroughTheSetter) {
  const TClass c = TOwner::ClassInfo();
  TOwner owner;
  c->FindProperty(u"ID"_s)->IntSetter()(&owner, 7);
  c->FindProperty(u"Flag"_s)->BoolSetter()(&owner, true);
  c->FindProperty(u"Ratio"_s)->FloatSetter()(&owner, 0.25);
  c->FindProperty(u"Title"_s)->StringSetter()(&owner, u"кВ"_s);
  // Same object and same property name, but taken from the base description: it writes FTitle and
  // leaves FTitle2 as set above.
  TOwnerBase::ClassInfo()->FindProperty(u"Title"_s)->StringSetter()(&owner, u"base"_s);
  c->FindProperty(u"Day"_s)->DateTimeSetter()(&owner, TDateTime(45000));
  const QUuid guid = QUuid::createUuid();
  c->FindProperty(u"Guid"_s)->GuidSetter()(&owner, guid);
  EXPECT_EQ(owner.GetID(), 7);
  EXPECT_TRUE(owner.FFlag);
  EXPECT_EQ(owner.FRatio, 0.25);
  EXPECT_EQ(owner.FTitle2, u"кВ"_s);
  EXPECT_EQ(owner.GetTitle(), u"base"_s);
  EXPECT_EQ(owner.FDay, TDateTime(45000));
  EXPECT_EQ(owner.FGuid, guid);
  // Other kinds and read-only properties have none: callers fall back to SetValue.
  for (const char16_t* name : {u"Big", u"Colour", u"Blob", u"Any", u"Note", u"LinkedCount"}) {
    const TPropertyInfo* p = c->FindProperty(QString::fromUtf16(name));
    // The six setters are tested together, so a single one present on any of these properties
    // fails the check.
    EXPECT_FALSE(p->IntSetter() || p->BoolSetter() || p->FloatSetter() || p->StringSetter() ||
                 p->DateTimeSetter() || p->GuidSetter())
        << p->Name().toStdString();
  }
}

TEST(MetadataRegistry, ReferencesListsAndLinksAreTypeChecked) {
  TOwner owner;
  TNote note;
  TPlain plain;
  const TPropertyInfo* ref = TOwner::ClassInfo()->FindProperty(u"Note"_s);
  EXPECT_EQ(ref->Kind(), TPropertyKind::Object);
  EXPECT_EQ(ref->ValueClass(), TNote::ClassInfo());
  ref->SetObject(&owner, &note);
  EXPECT_EQ(owner.FNote, &note);
  EXPECT_EQ(ref->GetObject(&owner), &note);
  // A refused object must leave the reference as it was, which the next line checks.
  EXPECT_THROW(ref->SetObject(&owner, &plain), std::logic_error);
  EXPECT_EQ(owner.FNote, &note);
  ref->SetValue(&owner, QVariant());  // no value: none
  EXPECT_EQ(owner.FNote, nullptr);

  // TNote names TOwner and TOwner names TNote: resolved lazily, no initialisation cycle.
  EXPECT_EQ(TNote::ClassInfo()->FindProperty(u"Owner"_s)->ValueClass(), TOwner::ClassInfo());

  const TPropertyInfo* count = TOwner::ClassInfo()->FindProperty(u"LinkedCount"_s);
  EXPECT_TRUE(count->IsReadOnly());
  // With no setter, writing raises instead of being ignored.
  EXPECT_THROW(count->SetValue(&owner, 3), std::logic_error);
  const TOVLAttribute* link = count->FindAttribute(TOVLAttributeKind::ClassifierLinkDalSupport);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->IDColumnName(), u"OwnerID"_s);
  EXPECT_EQ(link->LinkedIDColumnName, u"NoteID"_s);
  // The class of the linked items follows from the parameter type of AddNote; the description
  // never states it.
  EXPECT_EQ(link->LinkedType(), TNote::ClassInfo());
  link->AddProc(&owner, &note);
  EXPECT_EQ(count->GetValue(&owner), 1);
  // The type check comes before the call of AddNote, so the count stays at 1.
  EXPECT_THROW(link->AddProc(&owner, &plain), std::logic_error);
  EXPECT_EQ(count->GetValue(&owner), 1);
}

// The callback runs once per attribute, not once per property: Flag and ID have two and appear
// twice, while Big or Day have none and do not appear. That makes eight calls.
TEST(MetadataRegistry, IterateSkipsPropertiesWithoutAttributes) {
  QStringList visited;
  IterateObjectProperties(TOwner::ClassInfo(),
                          [&](const TPropertyInfo& p, const TOVLAttribute&) { visited.append(p.Name()); });
  EXPECT_EQ(visited, (QStringList{u"Flag"_s, u"Flag"_s, u"Blob"_s, u"Note"_s, u"LinkedCount"_s, u"Title"_s,
                                  u"ID"_s, u"ID"_s}));
  int count = 0;
  // The overload with a context pointer must make the same visits as the one taking a callable.
  IterateObjectProperties(
      TOwner::ClassInfo(), &count,
      [](void* AContext, const TPropertyInfo&, const TOVLAttribute&) { ++*static_cast<int*>(AContext); });
  EXPECT_EQ(count, visited.size());
}

// The property decides the format and the value is passed in separately, so no TOwner is needed.
// Hours have no leading zero (9:05:07), a zero date gives an empty text, and a GUID is written in
// upper case with braces.
TEST(MetadataRegistry, ValueToStr) {
  TNote note;
  note.FText = u"ПС-1"_s;
  TPlain plain;
  const QUuid guid(u"{0a1b2c3d-0000-4000-8000-00000000abcd}"_s);
  auto prop = [](const char16_t* AName) {
    return TOwner::ClassInfo()->FindProperty(QString::fromUtf16(AName));
  };
  struct TCase {
    const char16_t* Property;
    QVariant Value;
    QString Expected;
  };
  const std::vector<TCase> cases = {
      {u"Flag", true, u"Да"_s},
      {u"Flag", false, u"Нет"_s},
      {u"Colour", 1, u"Green"_s},
      {u"Day", QVariant::fromValue(TDateTime::EncodeDate(2024, 3, 1)), u"01.03.2024"_s},
      {u"Day", QVariant::fromValue(TDateTime()), u""_s},
      {u"Moment", QVariant::fromValue(TDateTime::EncodeDateTime(2024, 3, 1, 9, 5, 7)),
       u"01.03.2024 9:05:07"_s},
      {u"Moment", QVariant::fromValue(TDateTime()), u""_s},
      {u"Ratio", 0.1, u"0.1"_s},
      {u"ID", 42, u"42"_s},
      {u"Note", ObjectToVar(&note), u"ПС-1"_s},
      {u"Note", ObjectToVar(nullptr), u""_s},
      {u"Note", ObjectToVar(&plain), u""_s},  // not stringable
      {u"Guid", QVariant::fromValue(guid), u"{0A1B2C3D-0000-4000-8000-00000000ABCD}"_s},
      {u"Title", u"текст"_s, u"текст"_s},
  };
  for (const TCase& c : cases) EXPECT_EQ(OVLValueToStr(*prop(c.Property), c.Value), c.Expected);
}

TEST(MetadataRegistry, ObjectHandlesKeepTheFullPointer) {
  // An address above 4 GiB must come back unchanged (it is never dereferenced).
  auto* far = reinterpret_cast<TObject*>(quintptr(0x7f12'3456'7890));
  EXPECT_EQ(VarToObject(ObjectToVar(far)), far);
  // An ordinary number is not an object handle and gives null, not a pointer made from the number.
  EXPECT_EQ(VarToObject(QVariant(5)), nullptr);
}

// The elements form a flat table of ID and parent ID, with 0 as the parent of the roots. A parent
// without children gives a null list, not an empty one, and list order is kept among siblings.
TEST(ListToTreeConverter, ChildrenInListOrderAndNoneForNoMatch) {
  TListToTreeConverter converter;
  auto add = [&](int AID, int AParent) {
    THierarchyElement* e = converter.AddElement();
    e->FID = AID;
    e->FParentID = AParent;
    e->FValues.push_back({u"Name"_s, QString::number(AID)});
  };
  add(1, 0);
  add(2, 1);
  add(3, 0);
  add(4, 1);
  add(5, 99);  // its parent is not in the table: never reached from the roots
  add(1, 3);   // a second element with ID 1: GetElementByID gives the first

  // Null and empty lists both give an empty vector here, so the case without children is checked
  // against nullptr separately below.
  auto ids = [](const THierarchyList* AList) {
    std::vector<int> result;
    if (AList)
      for (THierarchyElement* e : *AList) result.push_back(e->FID);
    return result;
  };
  EXPECT_EQ(ids(converter.GetElementsByParentID(0).get()), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(converter.GetElementsByParentID(1).get()), (std::vector<int>{2, 4}));
  EXPECT_EQ(converter.GetElementsByParentID(2), nullptr);
  EXPECT_EQ(converter.GetElementByID(1)->FParentID, 0);
  EXPECT_EQ(converter.GetElementByID(77), nullptr);

  std::vector<int> reached;
  std::function<void(int)> walk = [&](int AParent) {
    auto children = converter.GetElementsByParentID(AParent);
    if (!children) return;
    for (THierarchyElement* e : *children) {
      reached.push_back(e->FID);
      // From the roots this reaches 1, 2, 4, 3 and the second element with ID 1; element 5 hangs
      // from the absent 99.
      if (AParent == 0) walk(e->FID);  // one level is enough to show reachability
    }
  };
  walk(0);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), 5), 0);

  // The argument is a position in the table, not an ID: it removes the first element, ID 1 under
  // parent 0, and leaves 3 as the only root.
  converter.DeleteElement(0);
  EXPECT_EQ(ids(converter.GetElementsByParentID(0).get()), (std::vector<int>{3}));
}

// The enumerator starts before the first element, so MoveNext must succeed before GetCurrent is
// used. A filter that rejects the only element makes the list look empty, and clearing it brings
// the element back.
TEST(ListToTreeConverter, FilteredEnumerator) {
  THierarchyElement only;
  THierarchyList list;
  THierarchyList empty;
  EXPECT_FALSE(empty.GetEnumerator().MoveNext());
  list.Add(&only);
  list.SetFilter([](const THierarchyElement*) { return false; });
  EXPECT_FALSE(list.GetEnumerator().MoveNext());
  list.ClearFilter();
  auto e = list.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.GetCurrent(), &only);
  EXPECT_FALSE(e.MoveNext());
}
