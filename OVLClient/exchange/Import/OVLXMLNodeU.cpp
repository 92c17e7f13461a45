#include "Import/OVLXMLNodeU.h"

#include <QHashFunctions>

#include <unordered_map>

namespace {

// An event card nests five levels below its Item; anything far deeper is no exchange file.
constexpr int KMaxDepth = 32;

// Element and class names repeat by the million: each distinct text is made once and shared.
class TNames final {
 public:
  const QString& Get(QStringView AText) {
    const size_t hash = qHash(AText);
    auto range = FByHash.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == AText) return it->second;
    return FByHash.emplace(hash, AText.toString())->second;
  }

 private:
  std::unordered_multimap<size_t, QString> FByHash;  // its nodes never move: the texts stay put
};

// The blanks at the start of an element: kept aside, as most of them only indent its children and
// would be dropped.
struct TBlank {
  QString Text;
  bool Pending = false;
};

}  // namespace

OVL_DEFINE_CLASS(EOVLImportError, Exception)
OVL_DEFINE_CLASS(EOVLImportParseError, EOVLImportError)

EOVLImportParseError::EOVLImportParseError(qint64 ALine, qint64 AColumn, const QString& AReason)
    : EOVLImportError(QStringLiteral("Ошибка в файле обмена (строка %1, позиция %2): %3")
                          .arg(ALine)
                          .arg(AColumn)
                          .arg(AReason)),
      FLine(ALine),
      FColumn(AColumn),
      FReason(AReason) {}

const QString TOVLXMLNode::KNoName;

void TOVLXMLNode::RaiseReaderError(const QXmlStreamReader& AReader, const QString& AText) {
  throw EOVLImportParseError(AReader.lineNumber(), AReader.columnNumber(), AText);
}

namespace {
thread_local TNames GNames;
}  // namespace

void TOVLXMLNode::Start(const QXmlStreamReader& AReader) {
  // A node used again mostly stands where the same element stood in the object before: its name and
  // attributes are then the shared texts it holds already, found without hashing.
  const auto shared = [](const QString* AHeld, QStringView AText) -> const QString& {
    return AHeld && *AHeld == AText ? *AHeld : GNames.Get(AText);
  };
  FName = &shared(FName == &KNoName ? nullptr : FName, AReader.name());
  FLineNumber = AReader.lineNumber();
  FColumnNumber = AReader.columnNumber();
  FText = QString();
  const QXmlStreamAttributes attributes = AReader.attributes();  // const: no copy of the list
  if (FAttributes.size() > attributes.size()) FAttributes.resize(attributes.size());
  for (qsizetype i = 0; i < attributes.size(); ++i) {
    const QXmlStreamAttribute& attribute = attributes[i];
    if (i == FAttributes.size()) {
      FAttributes.append({GNames.Get(attribute.name()), GNames.Get(attribute.value())});
      continue;
    }
    auto& [name, value] = FAttributes[i];
    if (name != attribute.name()) name = GNames.Get(attribute.name());
    if (value != attribute.value()) value = GNames.Get(attribute.value());
  }
  FChildCount = 0;
}

TOVLXMLNode& TOVLXMLNode::AddChild() {
  // Only the open element's children grow; the open ancestors stay where they are.
  if (FChildCount == FChildren.size()) FChildren.emplace_back();
  return FChildren[FChildCount++];
}

std::unique_ptr<TOVLXMLNode> TOVLXMLNode::Read(QXmlStreamReader& AReader) {
  auto root = std::make_unique<TOVLXMLNode>();
  ReadInto(AReader, *root);
  return root;
}

void TOVLXMLNode::ReadInto(QXmlStreamReader& AReader, TOVLXMLNode& ARoot) {
  thread_local std::vector<TBlank> blanks;  // by depth
  thread_local std::vector<TOVLXMLNode*> open;
  open.clear();
  ARoot.Start(AReader);
  open.push_back(&ARoot);
  if (blanks.empty()) blanks.resize(KMaxDepth);
  blanks[0].Pending = false;
  while (!open.empty()) {
    switch (AReader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= KMaxDepth)
          RaiseReaderError(AReader, QStringLiteral("слишком глубокая вложенность элементов"));
        TOVLXMLNode& child = open.back()->AddChild();
        child.Start(AReader);
        open.push_back(&child);
        blanks[open.size() - 1].Pending = false;
        break;
      }
      case QXmlStreamReader::EndElement: {
        TOVLXMLNode& element = *open.back();
        TBlank& blank = blanks[open.size() - 1];
        if (blank.Pending && !element.HasChildren())
          element.FText = QString(blank.Text.constData(), blank.Text.size());
        blank.Pending = false;
        // The blanks that indent child elements are no text.
        if (element.HasChildren() && QStringView(element.FText).trimmed().isEmpty()) element.FText.clear();
        open.pop_back();
        break;
      }
      case QXmlStreamReader::Characters: {
        TOVLXMLNode& element = *open.back();
        TBlank& blank = blanks[open.size() - 1];
        if (AReader.isWhitespace()) {
          // The blanks that indent child elements are no text.
          if (element.HasChildren()) break;
          if (element.FText.isEmpty()) {
            if (!blank.Pending) blank.Text.resize(0);
            blank.Pending = true;
            blank.Text += AReader.text();
            break;
          }
        }
        if (blank.Pending) {
          element.FText = blank.Text;
          element.FText += AReader.text();
          blank.Pending = false;
        } else if (element.FText.isEmpty()) {
          element.FText = AReader.text().toString();
        } else {
          element.FText += AReader.text();
        }
        break;
      }
      case QXmlStreamReader::Invalid:
        RaiseReaderError(AReader, AReader.errorString());
      default:
        break;
    }
  }
}

void TOVLXMLNode::CopyInto(TOVLXMLNode& ATarget) const {
  ATarget.FName = FName;
  ATarget.FText = FText;
  ATarget.FAttributes = FAttributes;
  ATarget.FLineNumber = FLineNumber;
  ATarget.FColumnNumber = FColumnNumber;
  ATarget.FChildren.resize(FChildCount);
  ATarget.FChildCount = FChildCount;
  for (size_t i = 0; i < FChildCount; ++i) FChildren[i].CopyInto(ATarget.FChildren[i]);
}

std::unique_ptr<TOVLXMLNode> TOVLXMLNode::Copy() const {
  auto copy = std::make_unique<TOVLXMLNode>();
  CopyInto(*copy);
  return copy;
}

QString TOVLXMLNode::Attribute(const QString& AName) const {
  for (const auto& [name, value] : FAttributes)
    if (name == AName) return value;
  return {};
}

bool TOVLXMLNode::HasAttribute(const QString& AName) const {
  for (const auto& attribute : FAttributes)
    if (attribute.first == AName) return true;
  return false;
}

const TOVLXMLNode* TOVLXMLNode::Child(const QString& AName) const {
  for (const auto& child : Children())
    if (*child.FName == AName) return &child;
  return nullptr;
}

QString TOVLXMLNode::ChildText(const QString& AName) const {
  const TOVLXMLNode* child = Child(AName);
  return child ? child->FText : QString();
}
