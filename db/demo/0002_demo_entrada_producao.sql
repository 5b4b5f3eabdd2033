-- Demo plant for the deboning production entry: lines of every process
-- type, today's production tables in every situation, orders pending and
-- closed, in kilograms and in units, and some weighings.
--
-- Applied once per database after the migrations, as postgres, in a single
-- transaction.  Production dates are the day the data was loaded; a demo
-- database kept for longer is brought to the current day with
-- CALL kavro_pcp.demo_traz_para_hoje().
--
-- Ids are chosen so that they read: lines 1..11, production tables
-- <line><nn> (101 = first table of line 1), orders <table><n> (1011 = first
-- order of table 101).

-------------------------------------------------------------------------------
-- Configuration and reference data
-------------------------------------------------------------------------------

UPDATE kavro.config_kavro
   SET versao_controle_estoque = 1,
       utiliza_rendimento = 0
 WHERE id_config_kavro = 1;

INSERT INTO kavro_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, especie_relacionada)
VALUES (101, 'ENTRADA RETORNO DESOSSA', 'E'),
       (102, 'ENTRADA QUARTEIO', 'E'),
       (201, 'SAÍDA PARA DESOSSA', 'S');

INSERT INTO kavro_ven.produto
       (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao, tara_gancheira, tara_balancim)
VALUES (1,  '1001', 'CONTRAFILE',               4.500, 'L', NULL, NULL),
       (2,  '1002', 'PICANHA',                  1.200, 'L', NULL, NULL),
       (3,  '1003', 'ALCATRA',                  3.800, 'L', NULL, NULL),
       (4,  '1004', 'FRALDINHA',                1.100, 'L', NULL, NULL),
       (5,  '1005', 'COSTELA',                  8.000, 'L', NULL, NULL),
       (6,  '1006', 'MAMINHA',                  1.000, 'L', NULL, NULL),
       (7,  '1007', 'CUPIM',                    2.500, 'L', NULL, NULL),
       (8,  '1008', 'PATINHO',                  4.000, 'L', NULL, NULL),
       (9,  '1009', 'ACÉM',                     6.000, 'L', NULL, NULL),
       (10, '1010', 'MÚSCULO',                  3.500, 'L', NULL, NULL),
       (11, '2001', 'LOMBO SUÍNO',              3.000, 'L', NULL, NULL),
       (12, '2002', 'PERNIL SUÍNO',             7.000, 'L', NULL, NULL),
       (13, '3001', 'FÍGADO BOVINO',            5.000, 'L', NULL, NULL),
       (14, '3002', 'CORAÇÃO BOVINO',           1.800, 'L', NULL, NULL),
       (15, '3003', 'RABADA',                   1.500, 'L', NULL, NULL),
       (16, '4001', 'HAMBÚRGUER BOVINO 120G',   0.120, 'L', NULL, NULL),
       (17, '4002', 'LINGUIÇA TOSCANA',         5.000, 'L', NULL, NULL),
       (18, '9001', 'TRASEIRO BOVINO',         60.000, 'S', 1.200, 0.800),
       (19, '9002', 'DIANTEIRO BOVINO',        50.000, 'S', 1.200, 0.800);

INSERT INTO kavro_pcp.familia (id_familia, descricao)
VALUES (1, 'CORTES TRASEIRO BOVINO'),
       (2, 'CORTES DIANTEIRO BOVINO'),
       (3, 'MIÚDOS BOVINOS'),
       (4, 'INDUSTRIALIZADOS'),
       (5, 'CORTES SUÍNOS');

INSERT INTO kavro_pcp.procedencia (id_procedencia, descricao)
VALUES (1, 'FAZENDA BOA VISTA'),
       (2, 'FAZENDA SANTA RITA'),
       (3, 'PRODUÇÃO PRÓPRIA'),
       (4, 'REPROCESSO TENDAL');

INSERT INTO kavro_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao)
VALUES (1, 1, 1001, 'LOTE BOVINOS MACHOS', 'P', 'N'),
       (2, 1, 1002, 'LOTE BOVINOS FÊMEAS', 'P', 'N'),
       (3, 1, 2001, 'LOTE SUÍNOS',         'P', 'N'),
       (4, 2, 1001, 'LOTE FILIAL SUL',     'P', 'N');

INSERT INTO kavro_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate)
VALUES (1, 1, 501, 1, current_date - 1),
       (2, 1, 502, 2, current_date - 1),
       (3, 2, 601, 1, current_date - 2);

-------------------------------------------------------------------------------
-- Company parameters and production places
-------------------------------------------------------------------------------

-- Company 1 weighs any order at any station and does not produce per
-- place; company 2 does both, so the demo shows each road.
INSERT INTO kavro_pcp.parametros
       (id_parametros, codigo_empresa, controla_producao_terminal, reclas_produtos_entr_desossa,
        localiza_materia_prima_desossa, utiliza_controle_paradas, producao_por_local, tempo_ocioso_ctrl_paradas,
        exige_produto_materia_prima_op, utiliza_controle_producao, hora_inicio_dia,
        limite_peso_minimo, limite_peso_maximo, pecas_maxima_gancheira, tipo_mov_quarteio_entrada,
        utiliza_quebra_frio_desossa, data_abate_mercado_destino, tara_fixa_desossa, tara_carretilha, tara_gancheira)
VALUES (1, 1, 0, 0, 0, 1, 0, 5, 0, 1, '05:00', 50, 50, 10, 102, 0, 0, 0, 3.300, 1.200),
       (2, 2, 1, 0, 0, 0, 1, 5, 0, 1, '05:00', 50, 50, 10, 102, 0, 0, 0, 3.300, 1.200);

INSERT INTO kavro_pcp.local_producao (id_local_producao, id_parametros, descricao)
VALUES (1, 2, 'SALA DE CORTES'),
       (2, 2, 'SALA DE EMBALAGEM'),
       (3, 1, 'DESOSSA PRINCIPAL');

-- encarregado has no place of company 1: turning production per place on
-- for company 1 shows the "no production place" road for that user.
INSERT INTO kavro_pcp.local_producao_usuario (id_parametros, id_local_producao, usuario)
VALUES (2, 1, 'supervisor'),
       (1, 3, 'supervisor'),
       (1, 3, 'operador');

-------------------------------------------------------------------------------
-- Production lines
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa, codigo_almoxarifado_producao,
        id_endereco_almoxarifado, forma_entrada_padrao, codigo_fabrica, utiliza_retorno_materia_prima,
        tp_mov_entrada_retorno_des, possui_etapas_producao, id_layout_etq_entrada_desossa,
        gera_materia_prima_produto, exibir_qntd_prog_ent_prod, permitir_subst_mp_ent_prod, turno_atual)
VALUES (1,  1, 'DESOSSA BOVINOS 1',      'D', 1, 1, 10, 'B', '01', 1, 101, 0, 1, 1, 1, 0, 1),
       (2,  1, 'DESOSSA BOVINOS 2',      'D', 1, 1, 11, 'L', '01', 0, NULL, 1, 2, 0, 1, 0, NULL),
       (3,  1, 'DESOSSA SUÍNOS',         'D', 1, 1, 12, 'A', '01', 0, NULL, 0, 1, 1, 0, 0, NULL),
       (4,  1, 'TENDAL REPROCESSO 1',    'T', 1, 1, 13, 'L', '01', 0, NULL, 0, NULL, 0, 1, 0, NULL),
       (5,  1, 'TENDAL REPROCESSO 2',    'T', 1, 1, 13, 'B', '01', 0, NULL, 0, NULL, 0, 0, 0, NULL),
       (6,  1, 'INDUSTRIALIZADOS 1',     'I', 1, 2, 20, 'B', '02', 0, NULL, 0, 2, 1, 1, 0, NULL),
       (7,  1, 'INDUSTRIALIZADOS 2',     'I', 1, 2, 21, 'B', '02', 0, NULL, 0, 2, 1, 0, 0, NULL),
       (8,  1, 'MIÚDOS BOVINOS 1',       'M', 1, 1, 30, 'B', '01', 0, NULL, 0, NULL, 1, 1, 0, NULL),
       (9,  1, 'MIÚDOS BOVINOS 2',       'M', 1, 1, 31, 'M', '01', 0, NULL, 0, NULL, 1, 0, 0, NULL),
       (10, 1, 'DESOSSA BOVINOS 3',      'D', 0, 1, 10, 'B', '01', 0, NULL, 0, 1, 0, 0, 0, NULL),
       (11, 2, 'DESOSSA BOVINOS FILIAL', 'D', 1, 5, 50, 'B', '05', 0, NULL, 0, 1, 1, 1, 0, NULL);

-- supervisor works on every line; operador on company 1's lines but the
-- second industrialised one; encarregado on none of the offal lines.
INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario)
SELECT l.id_linha_producao, 'supervisor'
  FROM kavro_pcp.linha_producao l
UNION ALL
SELECT l.id_linha_producao, 'operador'
  FROM kavro_pcp.linha_producao l
 WHERE l.codigo_empresa = 1
   AND l.id_linha_producao <> 7
UNION ALL
SELECT l.id_linha_producao, 'encarregado'
  FROM kavro_pcp.linha_producao l
 WHERE l.codigo_empresa = 1
   AND l.tipo_processo <> 'M';

-- Production stages of line 2.
INSERT INTO kavro_pcp.processo (id_processo, descricao)
VALUES (1, 'DESOSSA DIANTEIRO'),
       (2, 'DESOSSA TRASEIRO'),
       (3, 'REFILE E EMBALAGEM');

INSERT INTO kavro_pcp.linha_producao_processo
       (id_linha_producao_processo, id_linha_producao, id_processo, sequencia,
        pesagem_entrada, pesagem_saida, agrupar, imprimir_etiqueta)
VALUES (1, 2, 1, 1, 'A', 'M', 0, 1),
       (2, 2, 2, 2, 'A', 'A', 0, 1),
       (3, 2, 3, 3, 'M', 'M', 1, 0);

-------------------------------------------------------------------------------
-- Station scale parameters
-------------------------------------------------------------------------------
-- Station 'DEMO' of each company.  kavro_pcp.demo_registra_estacao (below)
-- copies them for the real name of the machine the demo runs on.
--
-- Scale message of the demo layout: STX, stability character ('S' stable),
-- six digits with three implied decimals, ETX; "\x02S012345\x03" is a
-- stable 12.345 kg.  The demo station opens no serial port
-- (terminal_sem_porta_serial = 1) and reads labels through a keyboard-wedge
-- reader, so it starts on any machine; pointing porta at a real or virtual
-- serial device and clearing that flag brings the scale in.

INSERT INTO kavro_pcp.balanca (id_balanca, nome_modelo_balanca)
VALUES (1, 'TOLEDO'),
       (2, 'FILIZOLA');

INSERT INTO kavro_pcp.parametro_balanca
       (id_parametro_balanca, codigo_empresa, estacao, nome_alias, balanca, porta,
        inicio_string, fim_string, posicoes_peso, tamanho_string, posicoes_estab, caracter_estab,
        numero_decimais, utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, quantidade_verificacao_peso,
        bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, sleep,
        tipo_leitor, resolucao_impressora_zebra, terminal_sem_porta_serial)
VALUES (1, 1, 'DEMO',            'BALANÇA DESOSSA 1',      'TOLEDO', '/dev/ttyUSB0',
        2, 3, 3, 6, 2, 'S', 3, 1, 1, 3, 9600, 8, 1, 'NENHUM', 'NENHUM', 0, 'L', '1', 1),
       (2, 2, 'DEMO',            'BALANÇA DESOSSA FILIAL', 'TOLEDO', '/dev/ttyUSB0',
        2, 3, 3, 6, 2, 'S', 3, 1, 1, 3, 9600, 8, 1, 'NENHUM', 'NENHUM', 0, 'L', '1', 1),
       (3, 2, 'BALANCA-FILIAL-2', 'BALANÇA FILIAL 2',      'TOLEDO', '/dev/ttyUSB0',
        2, 3, 3, 6, 2, 'S', 3, 1, 1, 3, 9600, 8, 1, 'NENHUM', 'NENHUM', 0, 'L', '1', 1);

INSERT INTO kavro_pcp.parametro_balanca_item
       (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca, rotina, padrao,
        comunicacao, porta, ip, ip_porta, protocolo_captura_peso)
VALUES (1, 1, 1, 'BALANÇA 1 - TOLEDO',   'G', 1, 'S', '/dev/ttyUSB0', NULL, NULL, 0),
       (2, 1, 2, 'BALANÇA 2 - FILIZOLA', 'G', 0, 'I', NULL, '127.0.0.1', 4001, 0),
       (3, 2, 1, 'BALANÇA 1 - TOLEDO',   'G', 1, 'S', '/dev/ttyUSB0', NULL, NULL, 0),
       (4, 3, 1, 'BALANÇA 1 - TOLEDO',   'G', 1, 'S', '/dev/ttyUSB0', NULL, NULL, 0);

SELECT setval('kavro_pcp.sq_parametro_balanca', (SELECT max(id_parametro_balanca) FROM kavro_pcp.parametro_balanca));
SELECT setval('kavro_pcp.sq_parametro_balanca_item', (SELECT max(id_parametro_balanca_item) FROM kavro_pcp.parametro_balanca_item));

-------------------------------------------------------------------------------
-- Production tables
-------------------------------------------------------------------------------
-- Situation after the history below (A = started, S/D = entry deactivated,
-- E = only the entry open, F = finished, none = programmed).

INSERT INTO kavro_pcp.tabela_pcp
       (id_tabela_pcp, id_linha_producao, descricao, data_programacao, operacao, origem, id_familia, prioridade, turno)
VALUES (101, 1,  'DESOSSA TRASEIRO - TURNO 1',     current_date,     'N', 'P', 1, 1, 1),    -- Iniciada
       (102, 1,  'DESOSSA DIANTEIRO - TURNO 1',    current_date,     'N', 'P', 2, 2, 1),    -- Programada
       (103, 1,  'DESOSSA TRASEIRO - LOTE 502',    current_date,     'N', 'P', 1, 3, NULL), -- entry deactivated
       (104, 1,  'DESOSSA COSTELA E CUPIM',        current_date,     'N', 'P', 2, 4, NULL), -- Finalizada
       (105, 1,  'DESOSSA TRASEIRO - TURNO 2',     current_date,     'N', 'P', 1, 5, 2),    -- other shift: hidden
       (106, 1,  'DESOSSA TRASEIRO - ONTEM',       current_date - 1, 'N', 'P', 1, 1, NULL), -- yesterday
       (201, 2,  'DESOSSA POR ETAPAS',             current_date,     'N', 'P', 1, 1, NULL), -- Iniciada
       (301, 3,  'DESOSSA SUÍNOS',                 current_date,     'N', 'P', 5, 1, NULL), -- Iniciada
       (401, 4,  'REPROCESSO TENDAL',              current_date,     'R', 'T', 1, 1, NULL), -- Iniciada
       (402, 4,  'TENDAL SEM REPROCESSO',          current_date,     'N', 'T', 1, 2, NULL), -- not 'R': hidden
       (501, 5,  'REPROCESSO TENDAL 2',            current_date,     'R', 'T', 1, 1, NULL), -- Programada
       (601, 6,  'HAMBÚRGUER EXPORTAÇÃO',          current_date,     'N', 'I', 4, 1, NULL), -- Ativa
       (602, 6,  'LINGUIÇA PROGRAMADA',            current_date,     'N', 'I', 4, 2, NULL), -- Programada
       (603, 6,  'HAMBÚRGUER LOTE 2',              current_date,     'N', 'I', 4, 3, NULL), -- Desativada
       (604, 6,  'LINGUIÇA FINALIZADA',            current_date,     'N', 'I', 4, 4, NULL), -- Finalizada
       (701, 7,  'INDUSTRIALIZADOS - SÓ ENTRADA',  current_date,     'N', 'I', 4, 1, NULL), -- Ativa (E)
       (702, 7,  'INDUSTRIALIZADOS - DESATIVADA',  current_date,     'N', 'I', 4, 2, NULL), -- Desativada (D)
       (801, 8,  'MIÚDOS DO DIA',                  current_date,     'N', 'P', 3, 1, NULL), -- Iniciada
       (802, 8,  'MIÚDOS PROGRAMADOS',             current_date,     'N', 'P', 3, 2, NULL), -- Programada
       (901, 9,  'MIÚDOS MANUAL',                  current_date,     'N', 'P', 3, 1, NULL), -- Iniciada
       (1001, 10, 'DESOSSA LINHA INATIVA',         current_date,     'N', 'P', 1, 1, NULL), -- line inactive
       (1101, 11, 'DESOSSA FILIAL',                current_date,     'N', 'P', 1, 1, NULL); -- Iniciada

-- Items of two tables; those with a sales order are export production.
INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade, id_ordem_venda)
VALUES (1, 101, 1, 800, 70002),
       (2, 101, 2, 120, NULL),
       (3, 101, 3, 500, NULL),
       (4, 601, 16, 5000, 70001),
       (5, 601, 17, 300, NULL);

-- History rows: each period ends where the next begins; the last is open.
INSERT INTO kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, motivo, usuario)
VALUES (101,  'A', localtimestamp(0) - interval '3 hours',   NULL, NULL, 'supervisor'),
       (103,  'A', localtimestamp(0) - interval '4 hours',   localtimestamp(0) - interval '1 hour', NULL, 'supervisor'),
       (103,  'S', localtimestamp(0) - interval '1 hour',    NULL, 'Produção Finalizada', 'supervisor'),
       (104,  'A', localtimestamp(0) - interval '6 hours',   localtimestamp(0) - interval '2 hours', NULL, 'supervisor'),
       (104,  'F', localtimestamp(0) - interval '2 hours',   NULL, 'Produção encerrada', 'supervisor'),
       (105,  'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (106,  'A', localtimestamp(0) - interval '1 day',     NULL, NULL, 'supervisor'),
       (201,  'A', localtimestamp(0) - interval '3 hours',   NULL, NULL, 'supervisor'),
       (301,  'A', localtimestamp(0) - interval '3 hours',   NULL, NULL, 'supervisor'),
       (401,  'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (402,  'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (601,  'A', localtimestamp(0) - interval '3 hours',   NULL, NULL, 'supervisor'),
       (603,  'A', localtimestamp(0) - interval '4 hours',   localtimestamp(0) - interval '90 minutes', NULL, 'supervisor'),
       (603,  'S', localtimestamp(0) - interval '90 minutes', NULL, 'Produção Finalizada', 'encarregado'),
       (604,  'A', localtimestamp(0) - interval '6 hours',   localtimestamp(0) - interval '3 hours', NULL, 'supervisor'),
       (604,  'F', localtimestamp(0) - interval '3 hours',   NULL, 'Produção encerrada', 'supervisor'),
       (701,  'A', localtimestamp(0) - interval '3 hours',   localtimestamp(0) - interval '1 hour', NULL, 'supervisor'),
       (701,  'E', localtimestamp(0) - interval '1 hour',    NULL, 'Saída da produção desativada', 'supervisor'),
       (702,  'A', localtimestamp(0) - interval '5 hours',   localtimestamp(0) - interval '3 hours', NULL, 'supervisor'),
       (702,  'S', localtimestamp(0) - interval '3 hours',   localtimestamp(0) - interval '2 hours', 'Produção Finalizada', 'encarregado'),
       (702,  'D', localtimestamp(0) - interval '2 hours',   NULL, 'Saída da produção desativada', 'supervisor'),
       (801,  'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (901,  'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (1001, 'A', localtimestamp(0) - interval '2 hours',   NULL, NULL, 'supervisor'),
       (1101, 'A', localtimestamp(0) - interval '3 hours',   NULL, NULL, 'supervisor');

-------------------------------------------------------------------------------
-- Production orders
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.ordem_producao
       (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_processo,
        id_parametro_lote, id_lote_abate, data, data_abate, quantidade, codigo_unidade_medida, situacao, placa,
        observacao_ordem_producao)
VALUES (1011, 101, 1, 1, 1,  NULL, 1, 1,    current_date, current_date - 1, 800,  'KG', 'P', 'ABC1D23', 'Priorizar cortes para exportação.'),
       (1012, 101, 1, 1, 2,  NULL, 1, 1,    current_date, current_date - 1, 120,  'UN', 'P', 'ABC1D23', NULL),
       (1013, 101, 1, 2, 3,  NULL, 2, 2,    current_date, current_date - 1, 500,  'KG', 'A', 'QRS4E56', 'Encerrada manualmente no turno anterior.'),
       (1021, 102, 1, 2, 9,  NULL, 2, NULL, current_date, NULL,             600,  'KG', 'P', NULL, NULL),
       (1022, 102, 1, 2, 10, NULL, 2, NULL, current_date, NULL,             80,   'UN', 'P', NULL, NULL),
       (1031, 103, 1, 2, 4,  NULL, 2, 2,    current_date, current_date - 1, 200,  'KG', 'P', 'QRS4E56', NULL),
       (1041, 104, 1, 1, 5,  NULL, 1, NULL, current_date, NULL,             400,  'KG', 'A', NULL, NULL),
       (1042, 104, 1, 1, 7,  NULL, 1, NULL, current_date, NULL,             40,   'UN', 'P', NULL, NULL),
       (1051, 105, 1, 1, 8,  NULL, 1, NULL, current_date, NULL,             300,  'KG', 'P', NULL, NULL),
       (1061, 106, 1, 1, 6,  NULL, 1, NULL, current_date - 1, NULL,         150,  'KG', 'P', NULL, NULL),
       (2011, 201, 1, 1, 1,  1,    1, NULL, current_date, NULL,             300,  'KG', 'P', NULL, NULL),
       (2012, 201, 1, 1, 2,  2,    1, NULL, current_date, NULL,             60,   'UN', 'P', NULL, NULL),
       (2013, 201, 1, 1, 3,  3,    1, NULL, current_date, NULL,             250,  'KG', 'P', NULL, NULL),
       (2014, 201, 1, 1, 4,  NULL, 1, NULL, current_date, NULL,             90,   'KG', 'P', NULL, NULL),
       (3011, 301, 1, 3, 11, NULL, 3, NULL, current_date, NULL,             350,  'KG', 'P', NULL, NULL),
       (3012, 301, 1, 3, 12, NULL, 3, NULL, current_date, NULL,             50,   'UN', 'P', NULL, NULL),
       (4011, 401, 1, 4, 18, NULL, 1, NULL, current_date, NULL,             600,  'KG', 'P', NULL, 'Reprocesso de traseiros devolvidos.'),
       (4021, 402, 1, 4, 19, NULL, 1, NULL, current_date, NULL,             500,  'KG', 'P', NULL, NULL),
       (5011, 501, 1, 4, 18, NULL, 1, NULL, current_date, NULL,             300,  'KG', 'P', NULL, NULL),
       (6011, 601, 1, 3, 16, NULL, NULL, NULL, current_date, NULL,          5000, 'UN', 'P', NULL, 'Exportação: embalagem com rótulo em inglês.'),
       (6012, 601, 1, 3, 17, NULL, NULL, NULL, current_date, NULL,          300,  'KG', 'P', NULL, NULL),
       (6021, 602, 1, 3, 17, NULL, NULL, NULL, current_date, NULL,          200,  'KG', 'P', NULL, NULL),
       (6031, 603, 1, 3, 16, NULL, NULL, NULL, current_date, NULL,          2000, 'UN', 'P', NULL, NULL),
       (6041, 604, 1, 3, 17, NULL, NULL, NULL, current_date, NULL,          100,  'KG', 'A', NULL, NULL),
       (7011, 701, 1, 3, 16, NULL, NULL, NULL, current_date, NULL,          1000, 'UN', 'P', NULL, NULL),
       (7021, 702, 1, 3, 17, NULL, NULL, NULL, current_date, NULL,          150,  'KG', 'P', NULL, NULL),
       (8011, 801, 1, 1, 13, NULL, 1, NULL, current_date, NULL,             250,  'KG', 'P', NULL, NULL),
       (8012, 801, 1, 1, 14, NULL, 1, NULL, current_date, NULL,             60,   'UN', 'P', NULL, NULL),
       (8013, 801, 1, 1, 15, NULL, 1, NULL, current_date, NULL,             80,   'KG', 'A', NULL, NULL),
       (8021, 802, 1, 1, 13, NULL, 1, NULL, current_date, NULL,             100,  'KG', 'P', NULL, NULL),
       (9011, 901, 1, 1, 15, NULL, 1, NULL, current_date, NULL,             50,   'KG', 'P', NULL, NULL),
       (10011, 1001, 1, 1, 1, NULL, 1, NULL, current_date, NULL,            100,  'KG', 'P', NULL, NULL),
       (11011, 1101, 2, 1, 1, NULL, 4, 3,    current_date, current_date - 2, 400, 'KG', 'P', 'SUL2A34', NULL),
       (11012, 1101, 2, 1, 2, NULL, 4, 3,    current_date, current_date - 2, 100, 'UN', 'P', 'SUL2A34', NULL),
       (11013, 1101, 2, 1, 3, NULL, 4, 3,    current_date, current_date - 2, 300, 'KG', 'P', 'SUL2A34', NULL),
       (11014, 1101, 2, 1, 4, NULL, 4, 3,    current_date, current_date - 2, 100, 'KG', 'P', 'SUL2A34', NULL);

-- Stations the orders are assigned to.  Company 2 weighs per terminal:
-- 11011 only at DEMO, 11012 only at the other station, 11014 at both.
-- Company 1 does not; its assignments only matter once it is turned on.
INSERT INTO kavro_pcp.ordem_producao_terminal (id_ordem_producao, id_parametro_balanca)
VALUES (1011, 1),
       (1012, 1),
       (11011, 2),
       (11012, 3),
       (11013, 2),
       (11014, 2),
       (11014, 3);

-------------------------------------------------------------------------------
-- Weighings
-------------------------------------------------------------------------------
-- Company 2's weighings belong to production places: 11013 was weighed
-- only in the packing room, so it is not listed for the cutting room.

INSERT INTO kavro_pec.pesagem_desossa
       (id_ordem_producao, numero, peso, sequencial_produto, id_parametro_lote, id_local_producao,
        forma_entrada, data_movimento, nome_terminal, usuario)
VALUES (1011, 1, 22.500, 1, 1, NULL, 'B', localtimestamp(0) - interval '150 minutes', 'DEMO', 'operador'),
       (1011, 2, 24.100, 1, 1, NULL, 'B', localtimestamp(0) - interval '140 minutes', 'DEMO', 'operador'),
       (1011, 3, 23.350, 1, 1, NULL, 'B', localtimestamp(0) - interval '130 minutes', 'DEMO', 'operador'),
       (1012, 1, 1.250,  2, 1, NULL, 'B', localtimestamp(0) - interval '120 minutes', 'DEMO', 'operador'),
       (1012, 2, 1.310,  2, 1, NULL, 'M', localtimestamp(0) - interval '110 minutes', 'DEMO', 'operador'),
       (1013, 1, 250.000, 3, 2, NULL, 'B', localtimestamp(0) - interval '170 minutes', 'DEMO', 'encarregado'),
       (1013, 2, 250.500, 3, 2, NULL, 'B', localtimestamp(0) - interval '160 minutes', 'DEMO', 'encarregado'),
       (1031, 1, 18.400, 4, 2, NULL, 'B', localtimestamp(0) - interval '100 minutes', 'DEMO', 'operador'),
       (1041, 1, 200.000, 5, 1, NULL, 'B', localtimestamp(0) - interval '300 minutes', 'DEMO', 'operador'),
       (1041, 2, 201.200, 5, 1, NULL, 'B', localtimestamp(0) - interval '290 minutes', 'DEMO', 'operador'),
       (2011, 1, 20.000, 1, 1, NULL, 'L', localtimestamp(0) - interval '60 minutes', 'DEMO', 'operador'),
       (3011, 1, 15.750, 11, 3, NULL, 'A', localtimestamp(0) - interval '50 minutes', 'DEMO', 'operador'),
       (3011, 2, 16.020, 11, 3, NULL, 'A', localtimestamp(0) - interval '45 minutes', 'DEMO', 'operador'),
       (6011, 1, 0.121,  16, NULL, NULL, 'B', localtimestamp(0) - interval '40 minutes', 'DEMO', 'operador'),
       (6011, 2, 0.119,  16, NULL, NULL, 'B', localtimestamp(0) - interval '39 minutes', 'DEMO', 'operador'),
       (6011, 3, 0.120,  16, NULL, NULL, 'B', localtimestamp(0) - interval '38 minutes', 'DEMO', 'operador'),
       (8011, 1, 12.300, 13, 1, NULL, 'B', localtimestamp(0) - interval '30 minutes', 'DEMO', 'operador'),
       (8011, 2, 11.900, 13, 1, NULL, 'B', localtimestamp(0) - interval '25 minutes', 'DEMO', 'operador'),
       (11011, 1, 10.500, 1, 4, 1, 'B', localtimestamp(0) - interval '20 minutes', 'DEMO', 'supervisor'),
       (11011, 2, 12.000, 1, 4, 1, 'B', localtimestamp(0) - interval '15 minutes', 'DEMO', 'supervisor'),
       (11012, 1, 10.500, 2, 4, 1, 'B', localtimestamp(0) - interval '12 minutes', 'DEMO', 'supervisor'),
       (11012, 2, 12.000, 2, 4, 1, 'B', localtimestamp(0) - interval '10 minutes', 'DEMO', 'supervisor'),
       (11013, 1, 14.200, 3, 4, 2, 'B', localtimestamp(0) - interval '5 minutes', 'DEMO', 'supervisor');

-------------------------------------------------------------------------------
-- Demo helpers
-------------------------------------------------------------------------------

-- Gives another station the parameters of station 'DEMO': the demo cannot
-- know the name of the machine it will run on, so its start-up passes that
-- name here (as the station computes it: the short host name, or the remote
-- client name, upper case).  Every company with a 'DEMO' row gets a copy,
-- scales and order assignments included.  A company where the station
-- already has parameters keeps them, so running it again changes nothing.
CREATE PROCEDURE kavro_pcp.demo_registra_estacao(p_estacao text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_estacao text := upper(btrim(p_estacao));
    v_origem  kavro_pcp.parametro_balanca%ROWTYPE;
    v_novo    bigint;
BEGIN
    IF v_estacao IS NULL OR v_estacao = '' THEN
        RAISE EXCEPTION 'Informe o nome da estação.' USING ERRCODE = '22023';
    END IF;

    FOR v_origem IN
        SELECT p.*
          FROM kavro_pcp.parametro_balanca p
         WHERE p.estacao = 'DEMO'
           AND NOT EXISTS (SELECT 1
                             FROM kavro_pcp.parametro_balanca e
                            WHERE e.codigo_empresa = p.codigo_empresa
                              AND e.estacao = v_estacao)
         ORDER BY p.id_parametro_balanca
    LOOP
        v_novo := nextval('kavro_pcp.sq_parametro_balanca');

        -- Through jsonb so that every column is copied, including those
        -- that later migrations add.  The record is built in FROM: written
        -- as (f(...)).* in the select list, f would run once per column and
        -- draw as many ids from the sequence.
        INSERT INTO kavro_pcp.parametro_balanca
        SELECT c.*
          FROM jsonb_populate_record(NULL::kavro_pcp.parametro_balanca,
                                     to_jsonb(v_origem)
                                     || jsonb_build_object('id_parametro_balanca', v_novo,
                                                           'estacao', v_estacao)) c;

        INSERT INTO kavro_pcp.parametro_balanca_item
        SELECT c.*
          FROM (SELECT i.*
                  FROM kavro_pcp.parametro_balanca_item i
                 WHERE i.id_parametro_balanca = v_origem.id_parametro_balanca
                 ORDER BY i.id_parametro_balanca_item) i,
               LATERAL jsonb_populate_record(NULL::kavro_pcp.parametro_balanca_item,
                                             to_jsonb(i)
                                             || jsonb_build_object('id_parametro_balanca_item',
                                                                   nextval('kavro_pcp.sq_parametro_balanca_item'),
                                                                   'id_parametro_balanca', v_novo)) c;

        INSERT INTO kavro_pcp.ordem_producao_terminal (id_ordem_producao, id_parametro_balanca)
        SELECT t.id_ordem_producao, v_novo
          FROM kavro_pcp.ordem_producao_terminal t
         WHERE t.id_parametro_balanca = v_origem.id_parametro_balanca;
    END LOOP;
END
$$;

-- Moves the demo's production days so that the latest programmed day is
-- today: tables, orders, slaughter dates, weighings and history move by the
-- same whole number of days, so yesterday's table stays yesterday's.  Meant
-- for a demo database kept across days; nothing changes on the day it was
-- loaded.
CREATE PROCEDURE kavro_pcp.demo_traz_para_hoje()
    LANGUAGE plpgsql
AS $$
DECLARE
    v_dias integer;
BEGIN
    SELECT current_date - max(t.data_programacao)::date INTO v_dias
      FROM kavro_pcp.tabela_pcp t;

    IF v_dias IS NULL OR v_dias = 0 THEN
        RETURN;
    END IF;

    UPDATE kavro_pcp.tabela_pcp
       SET data_programacao = data_programacao + make_interval(days => v_dias),
           data_encerramento = data_encerramento + make_interval(days => v_dias);
    UPDATE kavro_pcp.ordem_producao
       SET data = data + make_interval(days => v_dias),
           data_abate = data_abate + make_interval(days => v_dias);
    UPDATE kavro_pec.lote_abate
       SET data_abate = data_abate + make_interval(days => v_dias);
    UPDATE kavro_pec.pesagem_desossa
       SET data_movimento = data_movimento + make_interval(days => v_dias);
    UPDATE kavro_pcp.historico_horas_tabela_pcp
       SET data_inicio = data_inicio + make_interval(days => v_dias),
           data_fim = data_fim + make_interval(days => v_dias);
END
$$;
