-- Database of schema version 91, embedded (SQLite) form.
--
-- Every identifier is double-quoted and spelled exactly as the client spells it.
-- Value encodings: Boolean as INTEGER 0/1; date and time as TEXT 'yyyy-MM-dd HH:mm:ss.zzz' (Moscow time);
-- GUID as TEXT '{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}'; byte content as BLOB.
-- AUTOINCREMENT keeps IDs from being reused after a delete. Foreign keys refuse deleting a referenced row;
-- the client switches them on for every connection (PRAGMA foreign_keys = ON).

PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE "OrganizationType" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "Organization" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  "SortOrder" INTEGER,
  "OrganizationTypeID" INTEGER,
  CONSTRAINT "FK1_Organization" FOREIGN KEY ("ParentID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK2_Organization" FOREIGN KEY ("OrganizationTypeID") REFERENCES "OrganizationType" ("ID")
);

CREATE TABLE "TESNEnterprise" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  "SortOrder" INTEGER,
  "IsEnterprise" INTEGER,
  CONSTRAINT "FK1_TESNEnterprise" FOREIGN KEY ("ParentID") REFERENCES "TESNEnterprise" ("ID")
);

CREATE TABLE "EnergyObjectType" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  CONSTRAINT "FK1_EnergyObjectType" FOREIGN KEY ("ParentID") REFERENCES "EnergyObjectType" ("ID")
);

CREATE TABLE "Voltage" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Unit" TEXT,
  "Value" REAL
);

CREATE TABLE "EnergyObject" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "GUID" TEXT,
  "EnergyObjectTypeID" INTEGER,
  "TESNEnterpriseID" INTEGER,
  "ManagingOrganizationID" INTEGER,
  "DispatchingOrganizationID" INTEGER,
  "VoltageID" INTEGER,
  CONSTRAINT "FK1_EnergyObject" FOREIGN KEY ("EnergyObjectTypeID") REFERENCES "EnergyObjectType" ("ID"),
  CONSTRAINT "FK2_EnergyObject" FOREIGN KEY ("TESNEnterpriseID") REFERENCES "TESNEnterprise" ("ID"),
  CONSTRAINT "FK3_EnergyObject" FOREIGN KEY ("ManagingOrganizationID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK4_EnergyObject" FOREIGN KEY ("DispatchingOrganizationID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK5_EnergyObject" FOREIGN KEY ("VoltageID") REFERENCES "Voltage" ("ID")
);

CREATE TABLE "EquipmentGroup" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  CONSTRAINT "FK1_EquipmentGroup" FOREIGN KEY ("ParentID") REFERENCES "EquipmentGroup" ("ID")
);

CREATE TABLE "PrimaryEquipment" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "GUID" TEXT,
  "EquipmentGroupID" INTEGER,
  "DispathersManagementID" INTEGER,
  "TechnologicalManagementID" INTEGER,
  "VoltageID" INTEGER,
  CONSTRAINT "FK1_PrimaryEquipment" FOREIGN KEY ("EquipmentGroupID") REFERENCES "EquipmentGroup" ("ID"),
  CONSTRAINT "FK2_PrimaryEquipment" FOREIGN KEY ("DispathersManagementID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK3_PrimaryEquipment" FOREIGN KEY ("TechnologicalManagementID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK4_PrimaryEquipment" FOREIGN KEY ("VoltageID") REFERENCES "Voltage" ("ID")
);

CREATE TABLE "Execution" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "PanelName" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "Actual" INTEGER,
  "ExecutionID" INTEGER,
  "ProducerID" INTEGER,
  CONSTRAINT "FK1_PanelName" FOREIGN KEY ("ExecutionID") REFERENCES "Execution" ("ID"),
  CONSTRAINT "FK2_PanelName" FOREIGN KEY ("ProducerID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "RegistrationGroup" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "Actual" INTEGER
);

CREATE TABLE "SecondEquipmentNames" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "RegistrationGroupID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentNames" FOREIGN KEY ("RegistrationGroupID") REFERENCES "RegistrationGroup" ("ID")
);

CREATE TABLE "TransmissionMedium" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "Actual" INTEGER
);

CREATE TABLE "TechnologicalAccounting" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "SecondEquipmentPanel" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "GUID" TEXT,
  "StartDate" TEXT,
  "StopDate" TEXT,
  "PanelNameID" INTEGER,
  "EnergyObjectID" INTEGER,
  "DispatchersManagementID" INTEGER,
  "TechnologyManagementID" INTEGER,
  "KitValue" TEXT,
  "TechnologicalAccountingID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentPanel" FOREIGN KEY ("PanelNameID") REFERENCES "PanelName" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentPanel" FOREIGN KEY ("EnergyObjectID") REFERENCES "EnergyObject" ("ID"),
  CONSTRAINT "FK3_SecondEquipmentPanel" FOREIGN KEY ("DispatchersManagementID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK4_SecondEquipmentPanel" FOREIGN KEY ("TechnologyManagementID") REFERENCES "Organization" ("ID"),
  CONSTRAINT "FK5_SecondEquipmentPanel" FOREIGN KEY ("TechnologicalAccountingID") REFERENCES "TechnologicalAccounting" ("ID")
);

CREATE TABLE "SecondEquipment" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "GUID" TEXT,
  "IsPairEquipment" INTEGER,
  "SecondEquipmentPanelID" INTEGER,
  "SecondEquipmentNameID" INTEGER,
  "TransmissionMediumID" INTEGER,
  "FrequencyValue" TEXT,
  "StartDate" TEXT,
  "StopDate" TEXT,
  CONSTRAINT "FK1_SecondEquipment" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID"),
  CONSTRAINT "FK2_SecondEquipment" FOREIGN KEY ("SecondEquipmentNameID") REFERENCES "SecondEquipmentNames" ("ID"),
  CONSTRAINT "FK3_SecondEquipment" FOREIGN KEY ("TransmissionMediumID") REFERENCES "TransmissionMedium" ("ID")
);

CREATE TABLE "SecondEquipmentType" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "StartDate" TEXT,
  "StopDate" TEXT
);

CREATE TABLE "IdlePeriod" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "SecondEquipmentID" INTEGER,
  "SecondEquipmentPanelID" INTEGER,
  "StartDate" TEXT,
  "StopDate" TEXT,
  CONSTRAINT "FK1_IdlePeriod" FOREIGN KEY ("SecondEquipmentID") REFERENCES "SecondEquipment" ("ID"),
  CONSTRAINT "FK2_IdlePeriod" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID")
);

CREATE TABLE "Estimation" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "StaffCulpability" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  "Actual" INTEGER,
  CONSTRAINT "FK1_StaffCulpability" FOREIGN KEY ("ParentID") REFERENCES "StaffCulpability" ("ID")
);

CREATE TABLE "StaffCategory" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "IsActual" INTEGER
);

CREATE TABLE "TechnicalReason" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT,
  "ParentID" INTEGER,
  "Actual" INTEGER,
  CONSTRAINT "FK1_TechnicalReason" FOREIGN KEY ("ParentID") REFERENCES "TechnicalReason" ("ID")
);

CREATE TABLE "ShortCircuitForm" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "ShortCircuitPlace" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" TEXT,
  "Identifier" TEXT
);

CREATE TABLE "EventCard" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Timestamp" TEXT,
  "GUID" TEXT,
  "ExternalNumber" TEXT,
  "PrimaryEquipmentID" INTEGER,
  "Description" TEXT,
  "LetterTitle" TEXT,
  "LetterAbstract" TEXT,
  "NeedCorrect" INTEGER,
  "RepeatedActionProcessed" INTEGER,
  CONSTRAINT "FK1_EventCard" FOREIGN KEY ("PrimaryEquipmentID") REFERENCES "PrimaryEquipment" ("ID")
);

CREATE TABLE "ShortCircuit" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "EventCardID" INTEGER,
  "ShortCircuitFormID" INTEGER,
  "ShortCircuitPlaceID" INTEGER,
  "ShortCircuitCount" INTEGER,
  CONSTRAINT "FK1_ShortCircuit" FOREIGN KEY ("EventCardID") REFERENCES "EventCard" ("ID"),
  CONSTRAINT "FK2_ShortCircuit" FOREIGN KEY ("ShortCircuitFormID") REFERENCES "ShortCircuitForm" ("ID"),
  CONSTRAINT "FK3_ShortCircuit" FOREIGN KEY ("ShortCircuitPlaceID") REFERENCES "ShortCircuitPlace" ("ID")
);

CREATE TABLE "FunctionCard" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "EventCardID" INTEGER,
  "GUID" TEXT,
  "Number" INTEGER,
  "SecondEquipmentID" INTEGER,
  "RepeatedAction" INTEGER,
  "Comment" TEXT,
  "ControlActionCapacity" REAL,
  "ActuatedStageNumber" INTEGER,
  "ActuationCount" INTEGER,
  "ShortCircuitID" INTEGER,
  "EstimationID" INTEGER,
  CONSTRAINT "FK1_FunctionCard" FOREIGN KEY ("EventCardID") REFERENCES "EventCard" ("ID"),
  CONSTRAINT "FK2_FunctionCard" FOREIGN KEY ("SecondEquipmentID") REFERENCES "SecondEquipment" ("ID"),
  CONSTRAINT "FK3_FunctionCard" FOREIGN KEY ("ShortCircuitID") REFERENCES "ShortCircuit" ("ID"),
  CONSTRAINT "FK4_FunctionCard" FOREIGN KEY ("EstimationID") REFERENCES "Estimation" ("ID")
);

CREATE TABLE "SecondEquipmentCard" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "EventCardID" INTEGER,
  "SecondEquipmentPanelID" INTEGER,
  "RepeatedAction" INTEGER,
  "EstimationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentCard" FOREIGN KEY ("EventCardID") REFERENCES "EventCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentCard" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID"),
  CONSTRAINT "FK3_SecondEquipmentCard" FOREIGN KEY ("EstimationID") REFERENCES "Estimation" ("ID")
);

CREATE TABLE "SecondEquipmentTypeCard" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "EventCardID" INTEGER,
  "SecondEquipmentTypeID" INTEGER,
  "NotEstimate" INTEGER,
  "EstimationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentTypeCard" FOREIGN KEY ("EventCardID") REFERENCES "EventCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentTypeCard" FOREIGN KEY ("SecondEquipmentTypeID") REFERENCES "SecondEquipmentType" ("ID"),
  CONSTRAINT "FK3_SecondEquipmentTypeCard" FOREIGN KEY ("EstimationID") REFERENCES "Estimation" ("ID")
);

CREATE TABLE "EventCardAttachment" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "EventCardID" INTEGER,
  "Description" TEXT,
  "Attachment" BLOB,
  CONSTRAINT "FK1_EventCardAttachment" FOREIGN KEY ("EventCardID") REFERENCES "EventCard" ("ID")
);

CREATE TABLE "FunctionCard_StaffCulpabilities" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "FunctionCardID" INTEGER,
  "StaffCulpabilityID" INTEGER,
  "StaffCategoryID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_FunctionCard_StaffCulpabilities" FOREIGN KEY ("FunctionCardID") REFERENCES "FunctionCard" ("ID"),
  CONSTRAINT "FK2_FunctionCard_StaffCulpabilities" FOREIGN KEY ("StaffCulpabilityID") REFERENCES "StaffCulpability" ("ID"),
  CONSTRAINT "FK3_FunctionCard_StaffCulpabilities" FOREIGN KEY ("StaffCategoryID") REFERENCES "StaffCategory" ("ID"),
  CONSTRAINT "FK4_FunctionCard_StaffCulpabilities" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipmentCard_StaffCulpabilities" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "SecondEquipmentCardID" INTEGER,
  "StaffCulpabilityID" INTEGER,
  "StaffCategoryID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentCard_StaffCulpabilities" FOREIGN KEY ("SecondEquipmentCardID") REFERENCES "SecondEquipmentCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentCard_StaffCulpabilities" FOREIGN KEY ("StaffCulpabilityID") REFERENCES "StaffCulpability" ("ID"),
  CONSTRAINT "FK3_SecondEquipmentCard_StaffCulpabilities" FOREIGN KEY ("StaffCategoryID") REFERENCES "StaffCategory" ("ID"),
  CONSTRAINT "FK4_SecondEquipmentCard_StaffCulpabilities" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipmentTypeCard_StaffCulpabilities" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "SecondEquipmentTypeCardID" INTEGER,
  "StaffCulpabilityID" INTEGER,
  "StaffCategoryID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentTypeCard_StaffCulpabilities" FOREIGN KEY ("SecondEquipmentTypeCardID") REFERENCES "SecondEquipmentTypeCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentTypeCard_StaffCulpabilities" FOREIGN KEY ("StaffCulpabilityID") REFERENCES "StaffCulpability" ("ID"),
  CONSTRAINT "FK3_SecondEquipmentTypeCard_StaffCulpabilities" FOREIGN KEY ("StaffCategoryID") REFERENCES "StaffCategory" ("ID"),
  CONSTRAINT "FK4_SecondEquipmentTypeCard_StaffCulpabilities" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

-- Link tables: the owner's ID first, no identity of their own.

CREATE TABLE "PrimaryEquipment_EnergyObject" (
  "PrimaryEquipmentID" INTEGER,
  "EnergyObjectID" INTEGER,
  CONSTRAINT "FK1_PrimaryEquipment_EnergyObject" FOREIGN KEY ("PrimaryEquipmentID") REFERENCES "PrimaryEquipment" ("ID"),
  CONSTRAINT "FK2_PrimaryEquipment_EnergyObject" FOREIGN KEY ("EnergyObjectID") REFERENCES "EnergyObject" ("ID")
);

CREATE TABLE "PrimaryEquipment_DispatchersAuthority" (
  "PrimaryEquipmentID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_PrimaryEquipment_DispatchersAuthority" FOREIGN KEY ("PrimaryEquipmentID") REFERENCES "PrimaryEquipment" ("ID"),
  CONSTRAINT "FK2_PrimaryEquipment_DispatchersAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "PrimaryEquipment_TechnologicalAuthority" (
  "PrimaryEquipmentID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_PrimaryEquipment_TechnologicalAuthority" FOREIGN KEY ("PrimaryEquipmentID") REFERENCES "PrimaryEquipment" ("ID"),
  CONSTRAINT "FK2_PrimaryEquipment_TechnologicalAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipmentPanel_DispatchersAuthority" (
  "SecondEquipmentPanelID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentPanel_DispatchersAuthority" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentPanel_DispatchersAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipmentPanel_TechnologicalAuthority" (
  "SecondEquipmentPanelID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentPanel_TechnologicalAuthority" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentPanel_TechnologicalAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipmentType_SecondEquipmentPanels" (
  "SecondEquipmentPanelID" INTEGER,
  "SecondEquipmentTypeID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentType_SecondEquipmentPanels" FOREIGN KEY ("SecondEquipmentPanelID") REFERENCES "SecondEquipmentPanel" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentType_SecondEquipmentPanels" FOREIGN KEY ("SecondEquipmentTypeID") REFERENCES "SecondEquipmentType" ("ID")
);

CREATE TABLE "SecondEquipment_PrimaryEquipments" (
  "SecondEquipmentID" INTEGER,
  "PrimaryEquipmentID" INTEGER,
  CONSTRAINT "FK1_SecondEquipment_PrimaryEquipments" FOREIGN KEY ("SecondEquipmentID") REFERENCES "SecondEquipment" ("ID"),
  CONSTRAINT "FK2_SecondEquipment_PrimaryEquipments" FOREIGN KEY ("PrimaryEquipmentID") REFERENCES "PrimaryEquipment" ("ID")
);

CREATE TABLE "FunctionCard_TechnicalReasons" (
  "FunctionCardID" INTEGER,
  "TechnicalReasonID" INTEGER,
  CONSTRAINT "FK1_FunctionCard_TechnicalReasons" FOREIGN KEY ("FunctionCardID") REFERENCES "FunctionCard" ("ID"),
  CONSTRAINT "FK2_FunctionCard_TechnicalReasons" FOREIGN KEY ("TechnicalReasonID") REFERENCES "TechnicalReason" ("ID")
);

CREATE TABLE "SecondEquipmentCard_TechnicalReasons" (
  "SecondEquipmentCardID" INTEGER,
  "TechnicalReasonID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentCard_TechnicalReasons" FOREIGN KEY ("SecondEquipmentCardID") REFERENCES "SecondEquipmentCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentCard_TechnicalReasons" FOREIGN KEY ("TechnicalReasonID") REFERENCES "TechnicalReason" ("ID")
);

CREATE TABLE "SecondEquipmentTypeCard_TechnicalReasons" (
  "SecondEquipmentTypeCardID" INTEGER,
  "TechnicalReasonID" INTEGER,
  CONSTRAINT "FK1_SecondEquipmentTypeCard_TechnicalReasons" FOREIGN KEY ("SecondEquipmentTypeCardID") REFERENCES "SecondEquipmentTypeCard" ("ID"),
  CONSTRAINT "FK2_SecondEquipmentTypeCard_TechnicalReasons" FOREIGN KEY ("TechnicalReasonID") REFERENCES "TechnicalReason" ("ID")
);

CREATE TABLE "SecondEquipment_DispatchersAuthority" (
  "SecondEquipmentID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipment_DispatchersAuthority" FOREIGN KEY ("SecondEquipmentID") REFERENCES "SecondEquipment" ("ID"),
  CONSTRAINT "FK2_SecondEquipment_DispatchersAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

CREATE TABLE "SecondEquipment_TechnologicalAuthority" (
  "SecondEquipmentID" INTEGER,
  "OrganizationID" INTEGER,
  CONSTRAINT "FK1_SecondEquipment_TechnologicalAuthority" FOREIGN KEY ("SecondEquipmentID") REFERENCES "SecondEquipment" ("ID"),
  CONSTRAINT "FK2_SecondEquipment_TechnologicalAuthority" FOREIGN KEY ("OrganizationID") REFERENCES "Organization" ("ID")
);

-- An index on every foreign key column.
CREATE INDEX "IX1_Organization" ON "Organization" ("ParentID");
CREATE INDEX "IX2_Organization" ON "Organization" ("OrganizationTypeID");
CREATE INDEX "IX1_TESNEnterprise" ON "TESNEnterprise" ("ParentID");
CREATE INDEX "IX1_EnergyObjectType" ON "EnergyObjectType" ("ParentID");
CREATE INDEX "IX1_EnergyObject" ON "EnergyObject" ("EnergyObjectTypeID");
CREATE INDEX "IX2_EnergyObject" ON "EnergyObject" ("TESNEnterpriseID");
CREATE INDEX "IX3_EnergyObject" ON "EnergyObject" ("ManagingOrganizationID");
CREATE INDEX "IX4_EnergyObject" ON "EnergyObject" ("DispatchingOrganizationID");
CREATE INDEX "IX5_EnergyObject" ON "EnergyObject" ("VoltageID");
CREATE INDEX "IX1_EquipmentGroup" ON "EquipmentGroup" ("ParentID");
CREATE INDEX "IX1_PrimaryEquipment" ON "PrimaryEquipment" ("EquipmentGroupID");
CREATE INDEX "IX2_PrimaryEquipment" ON "PrimaryEquipment" ("DispathersManagementID");
CREATE INDEX "IX3_PrimaryEquipment" ON "PrimaryEquipment" ("TechnologicalManagementID");
CREATE INDEX "IX4_PrimaryEquipment" ON "PrimaryEquipment" ("VoltageID");
CREATE INDEX "IX1_PanelName" ON "PanelName" ("ExecutionID");
CREATE INDEX "IX2_PanelName" ON "PanelName" ("ProducerID");
CREATE INDEX "IX1_SecondEquipmentNames" ON "SecondEquipmentNames" ("RegistrationGroupID");
CREATE INDEX "IX1_SecondEquipmentPanel" ON "SecondEquipmentPanel" ("PanelNameID");
CREATE INDEX "IX2_SecondEquipmentPanel" ON "SecondEquipmentPanel" ("EnergyObjectID");
CREATE INDEX "IX3_SecondEquipmentPanel" ON "SecondEquipmentPanel" ("DispatchersManagementID");
CREATE INDEX "IX4_SecondEquipmentPanel" ON "SecondEquipmentPanel" ("TechnologyManagementID");
CREATE INDEX "IX5_SecondEquipmentPanel" ON "SecondEquipmentPanel" ("TechnologicalAccountingID");
CREATE INDEX "IX1_SecondEquipment" ON "SecondEquipment" ("SecondEquipmentPanelID");
CREATE INDEX "IX2_SecondEquipment" ON "SecondEquipment" ("SecondEquipmentNameID");
CREATE INDEX "IX3_SecondEquipment" ON "SecondEquipment" ("TransmissionMediumID");
CREATE INDEX "IX1_IdlePeriod" ON "IdlePeriod" ("SecondEquipmentID");
CREATE INDEX "IX2_IdlePeriod" ON "IdlePeriod" ("SecondEquipmentPanelID");
CREATE INDEX "IX1_StaffCulpability" ON "StaffCulpability" ("ParentID");
CREATE INDEX "IX1_TechnicalReason" ON "TechnicalReason" ("ParentID");
CREATE INDEX "IX1_EventCard" ON "EventCard" ("PrimaryEquipmentID");
CREATE INDEX "IX1_ShortCircuit" ON "ShortCircuit" ("EventCardID");
CREATE INDEX "IX2_ShortCircuit" ON "ShortCircuit" ("ShortCircuitFormID");
CREATE INDEX "IX3_ShortCircuit" ON "ShortCircuit" ("ShortCircuitPlaceID");
CREATE INDEX "IX1_FunctionCard" ON "FunctionCard" ("EventCardID");
CREATE INDEX "IX2_FunctionCard" ON "FunctionCard" ("SecondEquipmentID");
CREATE INDEX "IX3_FunctionCard" ON "FunctionCard" ("ShortCircuitID");
CREATE INDEX "IX4_FunctionCard" ON "FunctionCard" ("EstimationID");
CREATE INDEX "IX1_SecondEquipmentCard" ON "SecondEquipmentCard" ("EventCardID");
CREATE INDEX "IX2_SecondEquipmentCard" ON "SecondEquipmentCard" ("SecondEquipmentPanelID");
CREATE INDEX "IX3_SecondEquipmentCard" ON "SecondEquipmentCard" ("EstimationID");
CREATE INDEX "IX1_SecondEquipmentTypeCard" ON "SecondEquipmentTypeCard" ("EventCardID");
CREATE INDEX "IX2_SecondEquipmentTypeCard" ON "SecondEquipmentTypeCard" ("SecondEquipmentTypeID");
CREATE INDEX "IX3_SecondEquipmentTypeCard" ON "SecondEquipmentTypeCard" ("EstimationID");
CREATE INDEX "IX1_EventCardAttachment" ON "EventCardAttachment" ("EventCardID");
CREATE INDEX "IX1_FunctionCard_StaffCulpabilities" ON "FunctionCard_StaffCulpabilities" ("FunctionCardID");
CREATE INDEX "IX2_FunctionCard_StaffCulpabilities" ON "FunctionCard_StaffCulpabilities" ("StaffCulpabilityID");
CREATE INDEX "IX3_FunctionCard_StaffCulpabilities" ON "FunctionCard_StaffCulpabilities" ("StaffCategoryID");
CREATE INDEX "IX4_FunctionCard_StaffCulpabilities" ON "FunctionCard_StaffCulpabilities" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipmentCard_StaffCulpabilities" ON "SecondEquipmentCard_StaffCulpabilities" ("SecondEquipmentCardID");
CREATE INDEX "IX2_SecondEquipmentCard_StaffCulpabilities" ON "SecondEquipmentCard_StaffCulpabilities" ("StaffCulpabilityID");
CREATE INDEX "IX3_SecondEquipmentCard_StaffCulpabilities" ON "SecondEquipmentCard_StaffCulpabilities" ("StaffCategoryID");
CREATE INDEX "IX4_SecondEquipmentCard_StaffCulpabilities" ON "SecondEquipmentCard_StaffCulpabilities" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipmentTypeCard_StaffCulpabilities" ON "SecondEquipmentTypeCard_StaffCulpabilities" ("SecondEquipmentTypeCardID");
CREATE INDEX "IX2_SecondEquipmentTypeCard_StaffCulpabilities" ON "SecondEquipmentTypeCard_StaffCulpabilities" ("StaffCulpabilityID");
CREATE INDEX "IX3_SecondEquipmentTypeCard_StaffCulpabilities" ON "SecondEquipmentTypeCard_StaffCulpabilities" ("StaffCategoryID");
CREATE INDEX "IX4_SecondEquipmentTypeCard_StaffCulpabilities" ON "SecondEquipmentTypeCard_StaffCulpabilities" ("OrganizationID");
CREATE INDEX "IX1_PrimaryEquipment_EnergyObject" ON "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID");
CREATE INDEX "IX2_PrimaryEquipment_EnergyObject" ON "PrimaryEquipment_EnergyObject" ("EnergyObjectID");
CREATE INDEX "IX1_PrimaryEquipment_DispatchersAuthority" ON "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID");
CREATE INDEX "IX2_PrimaryEquipment_DispatchersAuthority" ON "PrimaryEquipment_DispatchersAuthority" ("OrganizationID");
CREATE INDEX "IX1_PrimaryEquipment_TechnologicalAuthority" ON "PrimaryEquipment_TechnologicalAuthority" ("PrimaryEquipmentID");
CREATE INDEX "IX2_PrimaryEquipment_TechnologicalAuthority" ON "PrimaryEquipment_TechnologicalAuthority" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipmentPanel_DispatchersAuthority" ON "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID");
CREATE INDEX "IX2_SecondEquipmentPanel_DispatchersAuthority" ON "SecondEquipmentPanel_DispatchersAuthority" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipmentPanel_TechnologicalAuthority" ON "SecondEquipmentPanel_TechnologicalAuthority" ("SecondEquipmentPanelID");
CREATE INDEX "IX2_SecondEquipmentPanel_TechnologicalAuthority" ON "SecondEquipmentPanel_TechnologicalAuthority" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipmentType_SecondEquipmentPanels" ON "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID");
CREATE INDEX "IX2_SecondEquipmentType_SecondEquipmentPanels" ON "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentTypeID");
CREATE INDEX "IX1_SecondEquipment_PrimaryEquipments" ON "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID");
CREATE INDEX "IX2_SecondEquipment_PrimaryEquipments" ON "SecondEquipment_PrimaryEquipments" ("PrimaryEquipmentID");
CREATE INDEX "IX1_FunctionCard_TechnicalReasons" ON "FunctionCard_TechnicalReasons" ("FunctionCardID");
CREATE INDEX "IX2_FunctionCard_TechnicalReasons" ON "FunctionCard_TechnicalReasons" ("TechnicalReasonID");
CREATE INDEX "IX1_SecondEquipmentCard_TechnicalReasons" ON "SecondEquipmentCard_TechnicalReasons" ("SecondEquipmentCardID");
CREATE INDEX "IX2_SecondEquipmentCard_TechnicalReasons" ON "SecondEquipmentCard_TechnicalReasons" ("TechnicalReasonID");
CREATE INDEX "IX1_SecondEquipmentTypeCard_TechnicalReasons" ON "SecondEquipmentTypeCard_TechnicalReasons" ("SecondEquipmentTypeCardID");
CREATE INDEX "IX2_SecondEquipmentTypeCard_TechnicalReasons" ON "SecondEquipmentTypeCard_TechnicalReasons" ("TechnicalReasonID");
CREATE INDEX "IX1_SecondEquipment_DispatchersAuthority" ON "SecondEquipment_DispatchersAuthority" ("SecondEquipmentID");
CREATE INDEX "IX2_SecondEquipment_DispatchersAuthority" ON "SecondEquipment_DispatchersAuthority" ("OrganizationID");
CREATE INDEX "IX1_SecondEquipment_TechnologicalAuthority" ON "SecondEquipment_TechnologicalAuthority" ("SecondEquipmentID");
CREATE INDEX "IX2_SecondEquipment_TechnologicalAuthority" ON "SecondEquipment_TechnologicalAuthority" ("OrganizationID");

-- Edit locks of event cards: one row per locked card. "HolderToken" names the client process that holds
-- the lock; "LastActivityTime" is UTC text, renewed by the holder. The lock statements live in the client.
CREATE TABLE "EventCardLocks" (
  "EventCardID" INTEGER NOT NULL PRIMARY KEY,
  "LastActivityTime" TEXT NOT NULL,
  "HolderToken" TEXT
);

CREATE TABLE "VersionInfo" (
  "Updated" INTEGER
);
INSERT INTO "VersionInfo" ("Updated") VALUES (91);

COMMIT;
