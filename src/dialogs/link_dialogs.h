#pragma once
// Registers the property dialogs of the links (legs, inheritance, CIF, constraint, rule
// and illustration links) and of CIFs, constraints, inheritance nodes and rules.
void RegisterLinkDialogs();
