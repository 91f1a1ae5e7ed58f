/*
 * Fills the shared binding at construction and nulls it at destruction.
 */
#include "kernel_api/manip_panel_proxy.h"

CZRSysPanelCtrlImpl::CZRSysPanelCtrlImpl() : m_binding(std::make_shared<CZRSysPanelCtrlImpl*>(this)) {}

CZRSysPanelCtrlImpl::~CZRSysPanelCtrlImpl() {
    *m_binding = nullptr;
}
