#pragma once

// One object's element of an exchange file, read into a small tree: its name, attributes, text and child
// elements (whitespace between elements and comments are no children). The reader keeps such a tree only
// while the object is built; the file as a whole is never held.
//
//   QXmlStreamReader reader(&file);
//   ... positioned on the start of an Item ...
//   auto element = TOVLXMLNode::Read(reader);                    // EOVLImportError on a malformed file
//   element->ChildText(u"Identifier"_s)                             // "ПС-1"; empty when missing
//   TOVLXMLNode::ReadInto(reader, scratch);   // the same into a tree read before, whose room is reused

#include "Common/OVLExceptionsU.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <span>
#include <vector>

// Every refusal of a file or an import step; the message is a finished user text.
class EOVLImportError : public Exception {
  OVL_CLASS(EOVLImportError)
 public:
  using Exception::Exception;
};

// A file that is not well-formed XML (or not an exchange document at all): where the reader stopped and
// why, so that a screen can put its own words before the place.
class EOVLImportParseError : public EOVLImportError {
  OVL_CLASS(EOVLImportParseError)
 public:
  EOVLImportParseError(qint64 ALine, qint64 AColumn, const QString& AReason);
  qint64 Line() const { return FLine; }
  qint64 Column() const { return FColumn; }
  const QString& Reason() const { return FReason; }

 private:
  qint64 FLine;
  qint64 FColumn;
  QString FReason;
};

class TOVLXMLNode final {
 public:
  // Reads the element the reader stands on (a start element) up to its end. Raises EOVLImportError for
  // a malformed file, and for nesting deeper than an exchange object ever goes.
  static std::unique_ptr<TOVLXMLNode> Read(QXmlStreamReader& AReader);
  // The same into ARoot, whatever it held: its nodes and lists are used again (a file holds a million
  // objects, each with dozens of elements).
  static void ReadInto(QXmlStreamReader& AReader, TOVLXMLNode& ARoot);
  // A tree of its own with what this one holds.
  std::unique_ptr<TOVLXMLNode> Copy() const;
  // EOVLImportParseError, "Ошибка в файле обмена (строка %1, позиция %2): %3", for the reader's place.
  [[noreturn]] static void RaiseReaderError(const QXmlStreamReader& AReader, const QString& AText);

  const QString& Name() const { return *FName; }
  // The text of the element; for an element with children, whatever text stands beside them.
  const QString& Text() const { return FText; }
  QString Attribute(const QString& AName) const;
  bool HasAttribute(const QString& AName) const;
  std::span<const TOVLXMLNode> Children() const { return {FChildren.data(), FChildCount}; }
  bool HasChildren() const { return FChildCount != 0; }
  // The first child of that name, null when there is none.
  const TOVLXMLNode* Child(const QString& AName) const;
  // The text of the first child of that name; empty when there is none.
  QString ChildText(const QString& AName) const;
  qint64 LineNumber() const { return FLineNumber; }
  qint64 ColumnNumber() const { return FColumnNumber; }

 private:
  static const QString KNoName;
  const QString* FName = &KNoName;  // one shared text per distinct name
  QString FText;
  QList<QPair<QString, QString>> FAttributes;
  void Start(const QXmlStreamReader& AReader);
  TOVLXMLNode& AddChild();
  void CopyInto(TOVLXMLNode& ATarget) const;

  // By value: one allocation less per element. Only the first FChildCount are this element's; those
  // after them are room kept from an earlier read.
  std::vector<TOVLXMLNode> FChildren;
  size_t FChildCount = 0;
  qint64 FLineNumber = 0;
  qint64 FColumnNumber = 0;
};
