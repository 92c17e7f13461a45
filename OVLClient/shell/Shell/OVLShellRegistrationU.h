#pragma once

// Binds the widget layer to the client at start-up: layouts in ClientSettings.ini in the program folder
// through the locked in-memory INI file, their log lines in the application log, and the data load's
// progress on the splash screen. Called once by the program after the core started.

void RegisterShellServices();

// Registers the shell's classes, in order: the navigation groups События, Отчёты, Справочники and
// Администрирование, and the shell's own pages once they exist. Every screens library has one such function;
// the program calls them in start-up order:
//
//   RegisterModelClasses();        // books first
//   RegisterShellClasses();        // groups, shell pages
//   RegisterClassifierScreens();   // the reference-book pages, their side forms and command sets
void RegisterShellClasses();
