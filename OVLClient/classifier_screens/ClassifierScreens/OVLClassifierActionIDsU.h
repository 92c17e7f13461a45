/*
 * Gives toolbar commands fixed QUuid values, so that a command can be linked to a button or run by
 * its ID without naming its class. The constants are inline, so all source files that include them
 * share one object per ID instead of holding their own copies. Their values are parsed from text
 * while the program runs, and QUuid turns malformed text into a null ID without reporting an
 * error, so a typing slip shows up only as a command that cannot be found. Two constants with the
 * same text would compare equal and make a lookup by ID ambiguous.
 */
#pragma once

// The action IDs of the reference-book command sets, all in one place. A command subclass that does not
// replace ActionID keeps its base's ID; the per-book create and delete commands below carry their own.

#include <QString>
#include <QUuid>

// Flat sets.
inline const QUuid COVLSimpleClassifierCreateNewActionID{
    QStringLiteral("{1FCBDA25-C009-46A9-B56D-E56E6BB635E2}")};
// The Delete key of a grid page runs its command through this ID, so the key reaches a delete
// command only while that command is registered under it.
inline const QUuid COVLSimpleClassifierDeleteActionID{
    QStringLiteral("{60781BC6-72ED-47C7-A220-DAA46150323C}")};
inline const QUuid COVLSimpleClassifierMergeActionID{
    QStringLiteral("{B2FC59FD-769C-4373-9270-9A682DAF074A}")};
inline const QUuid COVLSimpleClassifierExportToExcelActionID{
    QStringLiteral("{11C7F01A-C943-4837-AB0B-EAC005AC9718}")};
inline const QUuid COVLSimpleClassifierExportToHTMLActionID{
    QStringLiteral("{12AAF8B3-C697-47C3-90B9-19AB72265F92}")};
inline const QUuid COVLSimpleClassifierUndoActionID{QStringLiteral("{E5B470F6-F732-4CF9-84F3-E5BE88519916}")};
inline const QUuid COVLSimpleClassifierReloadActionID{
    QStringLiteral("{C072979F-530E-4679-915E-BBD615BCC767}")};

// Tree, sorted tree and complex sets.
inline const QUuid COVLHSimpleClassifierCreateNewActionID{
    QStringLiteral("{B8A9ADC3-1BCD-43E6-A5C7-113D1DFF5B51}")};
inline const QUuid COVLHSimpleClassifierCreateNewChildActionID{
    QStringLiteral("{8461A266-67D5-4969-A2D3-6E1604EFFD62}")};
inline const QUuid COVLHSimpleClassifierDeleteActionID{
    QStringLiteral("{3BCD8721-98B3-40DC-BA55-60F5538888FB}")};
inline const QUuid COVLUpCommandActionID{QStringLiteral("{8211D06D-FCB9-4D58-9000-1EE8F381AFAF}")};
inline const QUuid COVLDownCommandActionID{QStringLiteral("{F8F4AF65-ABEF-490C-AF94-66ABA714151A}")};
// Exports have a pair of IDs in each of the flat, tree and complex sets, so a lookup cannot land
// on the export of another kind of view.
inline const QUuid COVLHComplexClassifierExportToExcelActionID{
    QStringLiteral("{2B472994-4D17-4C2A-911D-156EDD526AE8}")};
inline const QUuid COVLHComplexClassifierExportToHTMLActionID{
    QStringLiteral("{F48DC40C-7DE6-4AE6-97DB-E01C25D836A4}")};
inline const QUuid COVLHSimpleClassifierExportToExcelActionID{
    QStringLiteral("{5840B8A8-6DBC-4420-A04B-1B2F439F1791}")};
inline const QUuid COVLHSimpleClassifierExportToHTMLActionID{
    QStringLiteral("{5BAFAB92-B6BB-4899-896F-653CE7023AAE}")};
inline const QUuid COVLHSimpleClassifierExpandAllActionID{
    QStringLiteral("{0DDF4593-30C1-4415-A5F5-5A627212C3E1}")};
inline const QUuid COVLHSimpleClassifierCollapseAllActionID{
    QStringLiteral("{E58A8416-647E-4BD2-893C-4CEA5FE31662}")};
inline const QUuid COVLHSimpleClassifierMergeWithActionID{
    QStringLiteral("{09272076-86C4-4BDE-841E-4D2120D7AB8E}")};
// Undo and reload have IDs here that differ from those of the flat set. Code that runs a command
// by ID has to choose the one that fits the set of the active page.
inline const QUuid COVLHUndoCommandActionID{QStringLiteral("{6F1A9220-9925-4D0C-B23E-7A915DBE2B55}")};
inline const QUuid COVLHReloadCommandActionID{QStringLiteral("{A29013AD-D751-4376-A32F-95CEECC4C235}")};
inline const QUuid COVLHCopyCommandActionID{QStringLiteral("{0FFFCAD2-150F-4798-AD5F-E8ACDC799A0E}")};
inline const QUuid COVLEditElementCommandActionID{QStringLiteral("{CBC7A223-1A89-4F9D-B740-79B7472C4B36}")};

// Per-book create and delete commands with IDs of their own (ours: fixed once, never to change, since
// the toolbar links buttons by them).
inline const QUuid COVLEnergyObjectsCreateNewItemActionID{
    QStringLiteral("{24162F15-7D5C-4D19-A4E8-76DA6E38C2C9}")};
// A delete command with its own ID is not found under the general delete IDs above, so code that
// looks it up has to use this one.
inline const QUuid COVLEnergyObjectsDeleteItemActionID{
    QStringLiteral("{56B6BAD9-F61B-49D5-99D7-25429170804E}")};
inline const QUuid COVLPrimaryEquipmentsCreateNewItemActionID{
    QStringLiteral("{12AA1D7B-1858-4296-B227-3699CFED77B7}")};
inline const QUuid COVLPrimaryEquipmentsDeleteItemActionID{
    QStringLiteral("{0C4545D8-0B24-486B-AB21-89E6D5F7B5A3}")};
inline const QUuid COVLSecondEquipmentCreateNewItemActionID{
    QStringLiteral("{87E12E33-8536-4565-9061-D54B4030E418}")};
inline const QUuid COVLSecondEquipmentDeleteItemActionID{
    QStringLiteral("{4CA368BB-1A8F-41C8-8345-861635DB4C15}")};
inline const QUuid COVLSecondEquipmentPanelCreateNewItemActionID{
    QStringLiteral("{59E9BF04-270A-4C19-A9CE-05800314A7EC}")};
inline const QUuid COVLSecondEquipmentPanelDeleteItemActionID{
    QStringLiteral("{A246AA5C-CC81-4DB1-866B-8AAE524FD4A9}")};
inline const QUuid COVLCreateNewItemActionID{QStringLiteral("{400A4721-F0BC-409E-9601-161D3E3C8786}")};
inline const QUuid COVLCreateNewChildItemActionID{QStringLiteral("{84C41D1A-89DF-4B71-A4AD-AE7C1DD7E050}")};
inline const QUuid COVLCreateTESChildActionID{QStringLiteral("{74EA6484-BC01-4825-9805-C045062325EA}")};
inline const QUuid COVLCreateEnterpriseActionID{QStringLiteral("{928F4B64-7EC6-404F-A216-E86BD7C8F238}")};
