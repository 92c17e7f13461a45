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

std::unique_ptr<TOVLXMLNode> TOVLXMLNode::Read(QXmlStreamReader& AReader) {
  thread_local TNames names;
  thread_local std::vector<TBlank> blanks;  // by depth
  auto root = std::make_unique<TOVLXMLNode>();
  std::vector<TOVLXMLNode*> open;
  auto start = [&AReader](TOVLXMLNode& AnElement) {
    AnElement.FName = &names.Get(AReader.name());
    AnElement.FLineNumber = AReader.lineNumber();
    AnElement.FColumnNumber = AReader.columnNumber();
    const QXmlStreamAttributes attributes = AReader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes)
      AnElement.FAttributes.append({names.Get(attribute.name()), names.Get(attribute.value())});
  };
  start(*root);
  open.push_back(root.get());
  if (blanks.empty()) blanks.resize(KMaxDepth);
  blanks[0].Pending = false;
  while (!open.empty()) {
    switch (AReader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= KMaxDepth)
          RaiseReaderError(AReader, QStringLiteral("слишком глубокая вложенность элементов"));
        // Only the open element's children grow; the open ancestors stay where they are.
        TOVLXMLNode& child = open.back()->FChildren.emplace_back();
        start(child);
        open.push_back(&child);
        blanks[open.size() - 1].Pending = false;
        break;
      }
      case QXmlStreamReader::EndElement: {
        TBlank& blank = blanks[open.size() - 1];
        if (blank.Pending && !open.back()->HasChildren())
          open.back()->FText = QString(blank.Text.constData(), blank.Text.size());
        blank.Pending = false;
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
  // The blanks that indent child elements are no text.
  std::vector<TOVLXMLNode*> pending{root.get()};
  while (!pending.empty()) {
    TOVLXMLNode* element = pending.back();
    pending.pop_back();
    if (element->HasChildren()) {
      if (element->FText.trimmed().isEmpty()) element->FText.clear();
      for (auto& child : element->FChildren) pending.push_back(&child);
    }
  }
  return root;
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
  for (const auto& child : FChildren)
    if (*child.FName == AName) return &child;
  return nullptr;
}

QString TOVLXMLNode::ChildText(const QString& AName) const {
  const TOVLXMLNode* child = Child(AName);
  return child ? child->FText : QString();
}
