// The sales history (window 26) as the shell opens it.
#pragma once

class CScreenRegistry;

void RegisterSalesScreens(CScreenRegistry& registry);
