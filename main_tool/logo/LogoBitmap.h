// Logos as pictures: the graphic logo objects of the model library, their
// size, their dots as an image to draw, and a composition reduced to the one
// bit per dot the converter is given.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <vector>

class CEcrData;
class CEcrGraphic;

// The graphic logo objects (kind 5) among the library's data objects, in index order.
std::vector<CEcrGraphic*> FindLogos(int dataCount, const std::function<CEcrData*(int)>& dataAt);

// Width x height in dots, as the logo's table descriptor reports them;
// empty when it has no descriptor.
QSize LogoSize(CEcrGraphic& logo);

// The dots the logo last loaded (black printed, white not); a null image
// when nothing is loaded.
QImage LogoPicture(CEcrGraphic& logo);

// One bit per pixel: white stays white, every other colour becomes black.
QImage OneBitComposition(const QImage& composition);
