import QtQuick 2.15
import QtQuick.Controls 2.15

Item {
    id: root
}
