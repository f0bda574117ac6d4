// The program's resources: menu CHKMENU, accelerator table 100, dialog
// templates 110 to 190 and the icon QF_ICON, registered with the platform.
#pragma once

// Registers every resource (once; later calls do nothing).
void RegisterResources();

void RegisterMainMenu();           // CHKMENU
void RegisterAcceleratorTable();   // 100
void RegisterIcon();               // QF_ICON
void RegisterCheckEntryTemplate(); // 110
void RegisterNewMonthTemplate();   // 120
void RegisterNewAccountTemplate(); // 130
void RegisterReconcileTemplate();  // 140
void RegisterSearchTemplate();     // 150
void RegisterReportTemplate();     // 160
void RegisterAboutTemplate();      // 170
void RegisterImportTemplate();     // 180
void RegisterCsvLayoutTemplate();  // 190
