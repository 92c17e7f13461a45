/*
 * Holds the small stateless helpers of the reports: parsing a column number, wrapping text,
 * percentages, short names, the highest voltage and the energy objects behind a card. Helpers that
 * take classifier items or cards pick their branch by the object's actual class. Most unsuitable
 * input is skipped or given a neutral result, while a malformed column name or an unsupported card
 * class throws.
 */
#include "Reports/Common/ReportUtilsU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

OVL_DEFINE_CLASS(EOVLCardBuildedReportData, Exception)

namespace {

const QString KVoltageUnit = QStringLiteral("кВ");

}  // namespace

// Drops the first character, whatever it is, and reads the rest as the number: "C12" gives 12. An
// empty or one-character name throws.
int TReportUtils::GetCol(const QString& AFieldName) {
  bool ok = false;
  const int column = AFieldName.mid(1).toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' не является целым числом").arg(AFieldName.mid(1)));
  return column;
}

// Works in two passes: the text is cut into words, then the words are packed into lines. Each line
// starts with a space that is not counted against AMaxWidth. With width 10, "aaaa bbbb cc" gives "
// aaaa bbbb" and " cc": after two words the width is 10, and 10 + 2 exceeds the limit.
QStringList TReportUtils::WholeWordDelimAddToList(const QString& AText, int AMaxWidth) {
  QStringList words;
  for (qsizetype i = 0; i < AText.size();) {
    if (AText[i] <= u' ') {
      ++i;
      continue;
    }
    QString word;
    // A quote opens a quoted part only at the start of a word; inside a word it is an ordinary
    // character. An unclosed part runs to the end of the text.
    if (AText[i] == u'"') {
      // A quoted part, "" standing for one quote inside it.
      for (++i; i < AText.size(); ++i) {
        if (AText[i] == u'"') {
          if (i + 1 < AText.size() && AText[i + 1] == u'"') {
            word += u'"';
            ++i;
            continue;
          }
          // The break skips the loop's own increment, so the closing quote is stepped over here;
          // otherwise it would open a new quoted part.
          ++i;
          break;
        }
        word += AText[i];
      }
    } else {
      const qsizetype start = i;
      while (i < AText.size() && AText[i] > u' ') ++i;
      word = AText.mid(start, i - start);
    }
    words << word;
  }
  QStringList lines;
  QString line;
  qsizetype width = 0;
  for (const QString& word : words) {
    // The test for a non-empty line lets a word longer than AMaxWidth stand whole on its own line,
    // with no blank line before it.
    if (width + word.size() > AMaxWidth && width > 0) {
      lines << line;
      line.clear();
      width = 0;
    }
    line += u' ' + word;
    width += word.size() + 1;
  }
  if (!line.trimmed().isEmpty()) lines << line;
  return lines;
}

double TReportUtils::GetPercent(double AValue, double ATotal) {
  return ATotal == 0 ? 0 : AValue / ATotal * 100;
}

QSet<QString> TReportUtils::GetShortNames(const IBaseClassifierItemList& AList) {
  QSet<QString> result;
  for (int i = 0; i < AList.GetCount(); ++i) {
    // Items of neither class are left out, and equal short names collapse into one entry.
    const TBaseClassifierItem* item = AList.GetItemIntf(i);
    if (const auto* named = ObjectCast<TBaseNameClassifierItem>(item))
      result.insert(named->GetShortName());
    else if (const auto* treeNamed = ObjectCast<TBaseNameHierarchyClassifierItem>(item))
      result.insert(treeNamed->GetShortName());
  }
  return result;
}

int TReportUtils::GetActuationCount(const TOVLBaseEstimatedCard* ACard) {
  if (const auto* functionCard = ObjectCast<TOVLFunctionCard>(ACard))
    return functionCard->GetActuationCount();
  return 1;
}

QString TReportUtils::GetValueOrDefault(int AValue) {
  return AValue == 0 ? QStringLiteral("-") : QString::number(AValue);
}

const TOVLVoltageClassifierItem* TReportUtils::GetMaxVoltage(const TOVLVoltageClassifierItem* ALeft,
                                                             const TOVLVoltageClassifierItem* ARight) {
  if (!ALeft) return ARight;
  if (!ARight) return ALeft;
  // Compares bare values, so both voltages must be in the same unit; on a tie the left one stays.
  return ARight->GetVoltageValue() > ALeft->GetVoltageValue() ? ARight : ALeft;
}

const TOVLVoltageClassifierItem* TReportUtils::GetMaxVoltage(
    const IBaseClassifierItemList& APrimaryEquipments) {
  const TOVLVoltageClassifierItem* result = nullptr;
  for (int i = 0; i < APrimaryEquipments.GetCount(); ++i) {
    const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(APrimaryEquipments.GetItemIntf(i));
    const TOVLVoltageClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
    // Other units are skipped because the comparison ignores units. Of 10, 110 and 35 кВ the
    // result is 110; with no match it stays null.
    if (!voltage || voltage->GetVoltageUnit() != KVoltageUnit) continue;
    result = GetMaxVoltage(result, voltage);
  }
  return result;
}

// Gives one entry per device, not per distinct object: a complex card with three devices in one
// object lists it three times. A missing device or object adds nothing, so the list may be empty.
QList<TOVLEnergyObject*> OVLReportCardEnergyObjects(const TObject* ACard) {
  QList<TOVLEnergyObject*> result;
  const auto addDeviceObject = [&result](const TOVLSecondEquipmentPanel* ADevice) {
    if (ADevice && ADevice->GetEnergyObject()) result.append(ADevice->GetEnergyObject());
  };
  if (const auto* functionCard = ObjectCast<TOVLFunctionCard>(ACard)) {
    const TOVLSecondEquipment* function = functionCard->GetSecondEquipment();
    addDeviceObject(function ? function->GetSecondEquipmentPanel() : nullptr);
  } else if (const auto* deviceCard = ObjectCast<TOVLSecondEquipmentCard>(ACard)) {
    addDeviceObject(deviceCard->GetSecondEquipment());
  } else if (const auto* complexCard = ObjectCast<TOVLSecondEquipmentTypeCard>(ACard)) {
    if (const TOVLEventCard* eventCard = complexCard->GetEventCard())
      for (const TOVLSecondEquipmentCard* card : eventCard->GetSecondEquipmentCards())
        addDeviceObject(card->GetSecondEquipment());
  } else {
    throw EOVLCardBuildedReportData(QStringLiteral("GetEnergyObjects"));
  }
  return result;
}
