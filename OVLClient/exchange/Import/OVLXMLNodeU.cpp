#include "Import/OVLXMLNodeU.h"

#include <QHashFunctions>

#include <unordered_map>

namespace {

// An event card nests five levels below its Item; anything far deeper is no exchange file.
constexpr int KMaxDepth = 32;

// Element and class names repeat by the million: each distinct text is made once and shared.
class TNames final {
 public:
  QString Get(QStringView AText) {
    const size_t hash = qHash(AText);
    auto range = FByHash.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
      if (it->second == AText) return it->second;
    return FByHash.emplace(hash, AText.toString())->second;
  }

 private:
  std::unordered_multimap<size_t, QString> FByHash;
};

}  // namespace

OVL_DEFINE_CLASS(EOVLImportError, Exception)

void TOVLXMLNode::RaiseReaderError(const QXmlStreamReader& AReader, const QString& AText) {
  throw EOVLImportError(QStringLiteral("Ошибка в файле обмена (строка %1, позиция %2): %3")
                            .arg(AReader.lineNumber())
                            .arg(AReader.columnNumber())
                            .arg(AText));
}

std::unique_ptr<TOVLXMLNode> TOVLXMLNode::Read(QXmlStreamReader& AReader) {
  thread_local TNames names;
  auto root = std::make_unique<TOVLXMLNode>();
  std::vector<TOVLXMLNode*> open;
  auto start = [&AReader](TOVLXMLNode& AnElement) {
    AnElement.FName = names.Get(AReader.name());
    AnElement.FLineNumber = AReader.lineNumber();
    AnElement.FColumnNumber = AReader.columnNumber();
    const QXmlStreamAttributes attributes = AReader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes)
      AnElement.FAttributes.append({names.Get(attribute.name()), names.Get(attribute.value())});
  };
  start(*root);
  open.push_back(root.get());
  while (!open.empty()) {
    switch (AReader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= KMaxDepth)
          RaiseReaderError(AReader, QStringLiteral("слишком глубокая вложенность элементов"));
        // Only the open element's children grow; the open ancestors stay where they are.
        TOVLXMLNode& child = open.back()->FChildren.emplace_back();
        start(child);
        open.push_back(&child);
        break;
      }
      case QXmlStreamReader::EndElement:
        open.pop_back();
        break;
      case QXmlStreamReader::Characters:
        // The blanks that indent child elements are no text.
        if (AReader.isWhitespace() && open.back()->HasChildren()) break;
        if (open.back()->FText.isEmpty())
          open.back()->FText = AReader.text().toString();
        else
          open.back()->FText += AReader.text();
        break;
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
    if (child.FName == AName) return &child;
  return nullptr;
}

QString TOVLXMLNode::ChildText(const QString& AName) const {
  const TOVLXMLNode* child = Child(AName);
  return child ? child->FText : QString();
}
