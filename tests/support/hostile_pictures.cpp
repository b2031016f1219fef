#include "hostile_pictures.h"

namespace hostile {

QByteArray convolutionSvg()
{
    QByteArray kernel;
    for (int k = 0; k < 21 * 21; ++k)
        kernel += k ? " 1" : "1";
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<filter id='f'><feConvolveMatrix order='21' kernelMatrix='" +
           kernel +
           "'/></filter>"
           "<rect width='100' height='100' fill='red' filter='url(#f)'/></svg>";
}

QByteArray useChainSvg(int depth)
{
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><defs>"
                     "<rect id='u0' width='1' height='1'/>";
    for (int k = 1; k <= depth; ++k) {
        const QByteArray before = "#u" + QByteArray::number(k - 1);
        svg += "<g id='u" + QByteArray::number(k) + "'><use href='" + before + "'/><use href='" +
               before + "'/></g>";
    }
    return svg + "</defs><use href='#u" + QByteArray::number(depth) + "'/></svg>";
}

QByteArray turbulenceSvg()
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<filter id='t'><feTurbulence baseFrequency='0.05' numOctaves='100000000'/></filter>"
           "<rect width='100' height='100' filter='url(#t)'/></svg>";
}

QByteArray letterByLetterSvg(int letters)
{
    // Each attribute stays below the XML reader's own limit on an attribute's length (10 MB).
    const QByteArray text = "<text y='5' font-size='5' x='" + QByteArray("0 ").repeated(letters) +
                            "'>" + QByteArray(letters, 'W') + "</text>";
    return "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>" + text.repeated(4) +
           "</svg>";
}

} // namespace hostile
