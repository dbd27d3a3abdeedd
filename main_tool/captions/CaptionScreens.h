// The caption editor as the dialog host and the table editor open it.
#pragma once

class CScreenRegistry;

void RegisterCaptionScreens(CScreenRegistry& registry);
